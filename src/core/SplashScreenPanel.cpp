#include "core/SplashScreenPanel.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

#include "core/AppIcon.h"
#include "core/SplashScreenView.h"

namespace swisky {

SplashScreenPanel::SplashScreenPanel() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle("Swisky");
    setWindowIcon(appIcon());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setFreshView();
    centreOnScreen();
}

SplashScreenView* SplashScreenPanel::setFreshView() {
    delete view_.data();
    view_ = new SplashScreenView(this);
    layout()->addWidget(view_);
    adjustSize();
    return view_;
}

void SplashScreenPanel::centreOnScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

// Movable by its background: a press anywhere the buttons do not take starts a drag.
void SplashScreenPanel::mousePressEvent(QMouseEvent* event) {
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void SplashScreenPanel::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - dragOffset_);
}

// Without a compositor the translucent corners would be drawn opaque: the shape cuts them off.
void SplashScreenPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), SplashScreenView::kCornerRadius, SplashScreenView::kCornerRadius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

}  // namespace swisky
