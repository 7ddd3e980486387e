#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "platform/AccessibilityBackend.h"
#include "foundation/Geometry.h"

namespace swisky {

class Timer;

// One of our own windows: a borderless, non-activating panel with a Qt widget as its content.
// The frame is in screen points with the origin at the bottom left of the first screen. Level 0
// is the normal window level, 1000 floats above everything. Made by the platform's panel backend
// (Panel::create); a backend subclass reflects every change onto its real window. Main thread only.
class Panel {
public:
    static constexpr int kNormalLevel = 0;
    static constexpr int kScreenSaverLevel = 1000;
    // Seconds a fade of animateAlphaValue takes.
    static constexpr double kAnimationDuration = 0.25;

    // A new panel from the installed platform's panel backend: not ordered in, level 0, alpha 1.
    static std::unique_ptr<Panel> create();

    virtual ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    CGRect frame() const { return frame_; }
    // `display` asks for the content to be redrawn at once.
    void setFrame(const CGRect& frame, bool display);

    int level() const { return level_; }
    void setLevel(int level);

    double alphaValue() const { return alpha_; }
    // Clamped to 0...1. A direct set ends any fade that is running, so it is never overwritten.
    void setAlphaValue(double alpha);
    // Fades to the target over kAnimationDuration on the main run loop.
    void animateAlphaValue(double target);
    bool isAnimatingAlpha() const;

    void setIgnoresMouseEvents(bool ignores);
    bool ignoresMouseEvents() const { return ignoresMouseEvents_; }

    // Whether dragging the content's background moves the panel (the content does the dragging).
    void setMovableByWindowBackground(bool movable) { movableByWindowBackground_ = movable; }
    bool isMovableByWindowBackground() const { return movableByWindowBackground_; }

    // Drawn behind the content; transparent by default.
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return backgroundColor_; }

    bool isVisible() const { return visible_; }
    bool isKeyWindow() const { return key_; }

    // Both put the panel in front of the windows of its level (our panels never activate us), but
    // behind the key panel when that one is shown at the same level or above: what the user types
    // into stays in front of every overlay of ours.
    void orderFront();
    void orderFrontRegardless();
    void orderOut();
    // Directly below the window with that number (ordered in when it was not).
    void orderBelow(CGWindowID windowNumber);

    // Whether makeKey may make the panel key; off by default, since overlays never take the keyboard.
    // A key panel takes the keyboard without activating our application: the application under it
    // stays the active one.
    void setCanBecomeKey(bool can);
    bool canBecomeKeyWindow() const { return canBecomeKey_; }

    // Makes the panel the key window (ordering it in); the previous key panel resigns. A panel that
    // cannot become key is only ordered in.
    void makeKey();
    void setResignKeyHandler(std::function<void()> handler) { resignKeyHandler_ = std::move(handler); }

    virtual CGWindowID windowNumber() const = 0;

    // Whether partly transparent pixels show as such (a compositor runs). Without one the panel is
    // shaped to the pixels it draws and each shows at full strength in its premultiplied colour, so
    // a partly transparent fill shows dark: drawing meant to be seen through leaves gaps instead.
    virtual bool showsTranslucency() const { return true; }

    // The panel takes the widget (and deletes the one it had).
    void setContentWidget(QWidget* widget);
    QWidget* contentWidget() const { return content_.data(); }
    // Where the content draws, in its own coordinates, when that is less than all of it (the
    // canvas's Targets): a shaped panel looks for its shape there alone. Unset, all of it.
    void setContentDrawnArea(std::function<QRect()> area) { contentDrawnArea_ = std::move(area); }
    std::optional<QRect> contentDrawnArea() const;

    // Backends: the panel stopped being key (another window took the keyboard). Also runs when a
    // key panel is ordered out, after it is out of sight.
    void resignKey();

protected:
    Panel();

    // Backends: the panel's window came to the front of the stacking order by itself (mapped again).
    // The key panel is put back in front of it where it should be.
    void keepKeyPanelInFront();

    // Hooks for the backend's real window, called after the panel's state changed.
    virtual void applyFrame(bool display) { (void)display; }
    virtual void applyLevel() {}
    virtual void applyAlpha() {}
    virtual void applyIgnoresMouseEvents() {}
    virtual void applyCanBecomeKey() {}
    virtual void applyBackgroundColor() {}
    virtual void applyContentWidget(QWidget* previous) { (void)previous; }
    virtual void applyOrderFront() {}
    virtual void applyOrderOut() {}
    virtual void applyOrderBelow(CGWindowID windowNumber) { (void)windowNumber; }
    // Answers whether the backend made the panel key.
    virtual bool applyMakeKey() { return true; }
    // The panel stopped being key: give the keyboard back.
    virtual void applyResignKey() {}

private:
    void stopAlphaAnimation();
    void storeAlpha(double alpha);

    CGRect frame_;
    int level_ = kNormalLevel;
    double alpha_ = 1;
    bool ignoresMouseEvents_ = false;
    QColor backgroundColor_ = Qt::transparent;
    bool visible_ = false;
    bool key_ = false;
    bool canBecomeKey_ = false;
    bool movableByWindowBackground_ = false;
    std::function<void()> resignKeyHandler_;
    QPointer<QWidget> content_;
    std::function<QRect()> contentDrawnArea_;
    std::shared_ptr<Timer> alphaAnimation_;
};

}  // namespace swisky
