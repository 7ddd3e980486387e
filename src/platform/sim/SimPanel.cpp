#include "platform/sim/SimPanel.h"

#include <cmath>

#include <QPainter>
#include <QWidget>

#include "platform/sim/SimDesktop.h"

namespace swisky {

SimPanel::SimPanel(std::weak_ptr<SimDesktop> desktop, CGWindowID number)
    : desktop_(std::move(desktop)), number_(number) {}

SimPanel::~SimPanel() {
    if (auto desktop = desktop_.lock()) desktop->forgetPanel(this);
}

void SimPanel::applyFrame(bool) {
    if (auto desktop = desktop_.lock()) desktop->updatePanelEntry(*this);
    // The content view always fills the panel.
    if (QWidget* content = contentWidget())
        content->setGeometry(0, 0, int(std::lround(frame().width())), int(std::lround(frame().height())));
}

void SimPanel::applyLevel() {
    if (!isVisible()) return;
    if (auto desktop = desktop_.lock()) desktop->placePanel(*this, SimDesktop::PanelPlace::frontOfLevel);
}

void SimPanel::applyAlpha() {
    if (auto desktop = desktop_.lock()) desktop->updatePanelEntry(*this);
}

void SimPanel::applyContentWidget(QWidget*) {
    if (QWidget* content = contentWidget()) {
        content->setParent(nullptr);
        content->setGeometry(0, 0, int(std::lround(frame().width())), int(std::lround(frame().height())));
    }
}

void SimPanel::applyOrderFront() {
    if (auto desktop = desktop_.lock()) desktop->placePanel(*this, SimDesktop::PanelPlace::frontOfLevel);
}

void SimPanel::applyOrderOut() {
    if (auto desktop = desktop_.lock()) desktop->removePanelEntry(number_);
}

void SimPanel::applyOrderBelow(CGWindowID windowNumber) {
    if (auto desktop = desktop_.lock()) desktop->placePanel(*this, SimDesktop::PanelPlace::below, windowNumber);
}

bool SimPanel::showsTranslucency() const {
    auto desktop = desktop_.lock();
    return !desktop || desktop->compositorRunning();
}

bool SimPanel::applyMakeKey() {
    if (auto desktop = desktop_.lock()) desktop->makeKeyPanel(this);
    return true;
}

namespace {

// `drawn` is premultiplied: its colour bytes are what the X server shows.
QImage shownThroughShape(const QImage& drawn) {
    const QImage coverage = drawn.createAlphaMask(Qt::OrderedAlphaDither);
    QImage shown(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* premultiplied = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            if (coverage.pixelIndex(x, y)) out[x] = premultiplied[x] | 0xff000000u;
    }
    return shown;
}

}  // namespace

QImage renderPanel(const Panel& panel) {
    QSize size(int(std::lround(panel.frame().width())), int(std::lround(panel.frame().height())));
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(panel.backgroundColor());
    if (QWidget* content = panel.contentWidget()) {
        content->resize(size);
        content->render(&layer, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setOpacity(panel.alphaValue());
    painter.drawImage(0, 0, layer);
    painter.end();
    return panel.showsTranslucency() ? image : shownThroughShape(image);
}

}  // namespace swisky
