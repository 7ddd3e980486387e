#include "platform/Panel.h"

#include <algorithm>

#include <QWidget>

#include "platform/PanelBackend.h"
#include "platform/Platform.h"
#include "foundation/RunLoop.h"

namespace swisky {

namespace {
constexpr double kAnimationStep = 1.0 / 60;

// The panel that holds the keyboard, if any (main thread only).
Panel*& currentKeyPanel() {
    static Panel* panel = nullptr;
    return panel;
}
}  // namespace

std::unique_ptr<Panel> Panel::create() { return Platform::current().panels().createPanel(); }

Panel::Panel() = default;

Panel::~Panel() {
    if (currentKeyPanel() == this) currentKeyPanel() = nullptr;
    stopAlphaAnimation();
    delete content_.data();
}

void Panel::setFrame(const CGRect& frame, bool display) {
    frame_ = CGRectStandardize(frame);
    applyFrame(display);
}

void Panel::setLevel(int level) {
    level_ = level;
    applyLevel();
}

void Panel::setAlphaValue(double alpha) {
    stopAlphaAnimation();
    storeAlpha(alpha);
}

void Panel::storeAlpha(double alpha) {
    alpha_ = std::clamp(alpha, 0.0, 1.0);
    applyAlpha();
}

void Panel::animateAlphaValue(double target) {
    stopAlphaAnimation();
    const double from = alpha_;
    const double to = std::clamp(target, 0.0, 1.0);
    const double start = RunLoop::main().now();
    alphaAnimation_ = RunLoop::main().scheduledTimer(kAnimationStep, true, [this, from, to, start](Timer& timer) {
        double progress = std::min(1.0, (RunLoop::main().now() - start) / kAnimationDuration);
        storeAlpha(from + (to - from) * progress);
        if (progress >= 1.0) timer.invalidate();
    });
}

bool Panel::isAnimatingAlpha() const { return alphaAnimation_ && alphaAnimation_->isValid(); }

void Panel::stopAlphaAnimation() {
    if (alphaAnimation_) alphaAnimation_->invalidate();
    alphaAnimation_.reset();
}

void Panel::setIgnoresMouseEvents(bool ignores) {
    ignoresMouseEvents_ = ignores;
    applyIgnoresMouseEvents();
}

void Panel::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    applyBackgroundColor();
}

void Panel::orderFront() {
    visible_ = true;
    applyOrderFront();
    keepKeyPanelInFront();
}

void Panel::keepKeyPanelInFront() {
    Panel* key = currentKeyPanel();
    if (key && key != this && key->isVisible() && key->level() >= level()) key->applyOrderFront();
}

// We never activate, so ordering front "regardless" of being active is the same move.
void Panel::orderFrontRegardless() { orderFront(); }

void Panel::orderOut() {
    visible_ = false;
    applyOrderOut();
    resignKey();
}

void Panel::orderBelow(CGWindowID windowNumber) {
    visible_ = true;
    applyOrderBelow(windowNumber);
}

void Panel::setCanBecomeKey(bool can) {
    canBecomeKey_ = can;
    if (!can) resignKey();
    applyCanBecomeKey();
}

void Panel::makeKey() {
    if (!visible_) orderFront();
    if (key_ || !canBecomeKey_) return;
    key_ = applyMakeKey();
    if (key_) currentKeyPanel() = this;
}

void Panel::resignKey() {
    if (!key_) return;
    key_ = false;
    if (currentKeyPanel() == this) currentKeyPanel() = nullptr;
    applyResignKey();
    if (resignKeyHandler_) resignKeyHandler_();
}

std::optional<QRect> Panel::contentDrawnArea() const {
    if (!contentDrawnArea_) return std::nullopt;
    return contentDrawnArea_();
}

void Panel::setContentWidget(QWidget* widget) {
    QWidget* previous = content_.data();
    if (previous == widget) return;
    content_ = widget;
    applyContentWidget(previous);
    delete previous;
}

}  // namespace swisky
