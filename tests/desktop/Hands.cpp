#include "Hands.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <stdexcept>
#include <thread>

// Xlib after Qt: its macros (None, Bool, Status) would break Qt's headers.
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

namespace swisky::desktop {

struct Hands::Connection {
    Display* display = XOpenDisplay(nullptr);
    ~Connection() {
        if (display) XCloseDisplay(display);
    }
};

Hands::Hands() : connection_(std::make_unique<Connection>()) {
    if (!connection_->display) throw std::runtime_error("no X display for the hands");
}

Hands::~Hands() = default;

unsigned Hands::keyCodeOf(const std::string& key) {
    KeySym symbol = XStringToKeysym(key.c_str());
    unsigned code = symbol == NoSymbol ? 0 : XKeysymToKeycode(connection_->display, symbol);
    if (!code) throw std::invalid_argument("no key for " + key);
    return code;
}

Hands& Hands::down(const std::string& key) {
    steps_.push_back({true, keyCodeOf(key), {}});
    return *this;
}

Hands& Hands::up(const std::string& key) {
    steps_.push_back({false, keyCodeOf(key), {}});
    return *this;
}

Hands& Hands::wait(std::chrono::milliseconds pause) {
    if (pause.count() > 0) steps_.push_back({false, 0, pause});
    return *this;
}

Hands& Hands::type(const std::string& letters, std::chrono::milliseconds gap) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (i > 0) wait(gap);
        std::string letter(1, letters[i]);
        down(letter).up(letter);
    }
    return *this;
}

void Hands::perform() {
    std::atomic<bool> done{false};
    std::thread player([&] {
        Display* display = connection_->display;
        for (const auto& step : steps_) {
            if (step.keyCode) {
                XTestFakeKeyEvent(display, step.keyCode, step.down ? True : False, CurrentTime);
                XFlush(display);
            } else {
                std::this_thread::sleep_for(step.pause);
            }
        }
        XSync(display, False);
        done = true;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done) loop.quit();
    });
    poll.start(1);
    loop.exec();
    player.join();
    steps_.clear();
}

std::vector<std::string> modifierKeysDown() {
    std::vector<std::string> down;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {"(no display)"};
    char keys[32] = {};
    XQueryKeymap(display, keys);
    if (XModifierKeymap* map = XGetModifierMapping(display)) {
        for (int i = 0; i < 8 * map->max_keypermod; ++i) {
            unsigned code = map->modifiermap[i];
            if (code && (keys[code / 8] & (1 << (code % 8)))) {
                const char* name = XKeysymToString(XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0));
                down.emplace_back(name ? name : std::to_string(code));
            }
        }
        XFreeModifiermap(map);
    }
    XCloseDisplay(display);
    return down;
}

void releaseModifierKeys() {
    auto held = modifierKeysDown();
    if (held.empty()) return;
    Hands hands;
    for (const auto& key : held) hands.up(key);
    hands.perform();
}

}  // namespace swisky::desktop
