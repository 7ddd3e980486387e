#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "core/SplashScreenView.h"

namespace swisky {



// The permission panel: a frameless, translucent window that floats above the others and can be
// dragged by its background. Centred once, when made; each showing gives it a fresh view.
class SplashScreenPanel final : public QWidget {
public:
    SplashScreenPanel();

    // Replaces the content with a new view (the old one is deleted) and sizes the panel to it.
    SplashScreenView* setFreshView();
    SplashScreenView* view() const { return view_.data(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void centreOnScreen();

    QPointer<SplashScreenView> view_;
    QPoint dragOffset_;
};

}  // namespace swisky
