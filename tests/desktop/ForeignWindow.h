#pragma once

#include <memory>

namespace swisky::desktop {

// A plain window of another X client, mapped at the given place and handed the X input focus
// (revert to its parent) once viewable, for as long as it lives; its end takes the focus with it.
class ForeignWindow {
public:
    ForeignWindow(int x, int y, int width, int height);
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;
    // Whether the window was mapped and has the focus now.
    bool hasFocus() const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace swisky::desktop
