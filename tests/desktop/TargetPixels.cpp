#include "TargetPixels.h"

#include <cstdlib>

namespace swisky::desktop {

bool isTargetPixel(uint8_t red, uint8_t green, uint8_t blue) { return red > 180 && blue > 150 && green < 90; }

ScreenPixels::ScreenPixels() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    root_ = screen->root;
    size_ = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
}

ScreenPixels::~ScreenPixels() { xcb_disconnect(connection_); }

int ScreenPixels::targetPixels(const QRect& area, QPoint* first) const {
    if (area.isEmpty()) return 0;
    auto cookie = xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, int16_t(area.x()), int16_t(area.y()),
                                uint16_t(area.width()), uint16_t(area.height()), ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection_, cookie, nullptr);
    if (!reply) return 0;
    const uint8_t* data = xcb_get_image_data(reply);
    const int length = xcb_get_image_data_length(reply);
    int count = 0;
    // 32 bits a pixel, blue first.
    for (int i = 0; i + 3 < length; i += 4) {
        if (!isTargetPixel(data[i + 2], data[i + 1], data[i])) continue;
        if (first && count == 0) *first = area.topLeft() + QPoint((i / 4) % area.width(), (i / 4) / area.width());
        ++count;
    }
    std::free(reply);
    return count;
}

}  // namespace swisky::desktop
