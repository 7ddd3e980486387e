#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// A person's hands on the keyboard: keys pressed and let go one by one at a person's pace, through
// XTest on a connection of their own. Helpers that press a key down and up at once, modifiers
// around it, tidy away the overlaps hands make (a shortcut still held when the next key goes down,
// a letter typed a few milliseconds after a release); these steps keep them.
namespace swisky::desktop {

class Hands {
public:
    Hands();
    ~Hands();
    Hands(const Hands&) = delete;
    Hands& operator=(const Hands&) = delete;

    // Steps, played in order by perform(); keys by their X key symbol names ("Control_L", "space", "a").
    Hands& down(const std::string& key);
    Hands& up(const std::string& key);
    Hands& wait(std::chrono::milliseconds pause);
    // Each letter down and up, `gap` after the one before.
    Hands& type(const std::string& letters, std::chrono::milliseconds gap = std::chrono::milliseconds(0));

    // Plays the steps on a thread of their own, with their pauses, while Qt's events run here; the
    // steps are used up.
    void perform();

private:
    struct Step {
        bool down = false;
        unsigned keyCode = 0;
        std::chrono::milliseconds pause{0};
    };
    unsigned keyCodeOf(const std::string& key);
    struct Connection;
    std::unique_ptr<Connection> connection_;
    std::vector<Step> steps_;
};

// The modifier keys (Shift, Control, Alt, Super, ...) the X server holds down now; empty when none.
std::vector<std::string> modifierKeysDown();
// Lets go of every modifier key held down, so that one test's stuck key does not spoil the next.
void releaseModifierKeys();

}  // namespace swisky::desktop
