#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

namespace swisky::desktop {

// The settings member that has a Swisky process draw its Targets in fuchsia, which no application
// here shows, so that its Targets can be told on the screen.
inline const QByteArray kFuchsiaTargetsSetting = R"("targetsColor": "rsFlamboyantFuchsia")";

// Target pixels in an area that say the Targets are drawn there.
inline constexpr int kTargetPixels = 12;

// The Targets' fuchsia as drawn (shaped, without a compositor) or laid over the application at 0.9
// (translucent, under one).
bool isTargetPixel(uint8_t red, uint8_t green, uint8_t blue);

// The root window's pixels, read straight from the X server: what the user sees, whichever process drew it.
class ScreenPixels {
public:
    ScreenPixels();
    ~ScreenPixels();
    ScreenPixels(const ScreenPixels&) = delete;
    ScreenPixels& operator=(const ScreenPixels&) = delete;

    QRect rect() const { return size_; }

    // Target pixels in the rectangle; with `first`, the first of them in reading order.
    int targetPixels(const QRect& area, QPoint* first = nullptr) const;
    // Whether Targets are drawn anywhere on the screen.
    bool showsTargets() const { return targetPixels(size_) >= kTargetPixels; }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    QRect size_;
};

}  // namespace swisky::desktop
