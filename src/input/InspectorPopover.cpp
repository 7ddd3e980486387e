#include "input/InspectorPopover.h"

#include <QApplication>
#include <QFrame>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>

#include "input/TheInspectorView.h"
#include "platform/Workspace.h"

namespace swisky {

InspectorPopover::InspectorPopover() : panel_(Panel::create()) {
    panel_->setLevel(Panel::kScreenSaverLevel);
    panel_->setIgnoresMouseEvents(true);
    panel_->setBackgroundColor(QApplication::palette().color(QPalette::Window));
}

InspectorPopover::~InspectorPopover() = default;

void InspectorPopover::show(TheInspectorView* view, const CGRect& anchor) {
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::Box);
    frame->setForegroundRole(QPalette::Mid);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    layout->addWidget(view);
    view_ = view;
    panel_->setContentWidget(frame);

    auto hint = frame->sizeHint();
    std::vector<CGRect> screens;
    for (const auto& screen : NSScreen::screens()) screens.push_back(screen.frame);
    panel_->setFrame(placement({double(hint.width()), double(hint.height())}, anchor, screens), true);
    panel_->orderFrontRegardless();
}

void InspectorPopover::close() { panel_->orderOut(); }

CGRect InspectorPopover::placement(const CGSize& size, const CGRect& anchor, const std::vector<CGRect>& screens) {
    CGRect below = CGRectMake(anchor.midX() - size.width / 2, anchor.minY() - kGap - size.height, size.width, size.height);
    auto screen = std::find_if(screens.begin(), screens.end(),
                               [&](const CGRect& s) { return CGRectContainsPoint(s, {anchor.midX(), anchor.midY()}); });
    if (screen == screens.end()) return below;
    CGRect placed = below;
    if (placed.minY() < screen->minY()) placed.origin.y = anchor.maxY() + kGap;
    placed.origin.x = std::clamp(placed.origin.x, screen->minX(), std::max(screen->minX(), screen->maxX() - size.width));
    return placed;
}

}  // namespace swisky
