#pragma once

// Whether another X client could take what Swisky grabs, asked from a connection of its own
// (the server refuses while someone else holds it). Each grab taken is let go at once.
namespace swisky::desktop {

bool anotherClientCanGrabTheKeyboard();
// A passive grab of the button on the root window, with any modifiers (4-7 are the scroll buttons).
bool anotherClientCanGrabButton(int button);
// A passive grab of Space with Ctrl and Shift (Swisky's default shortcut) on the root window.
bool anotherClientCanGrabCtrlShiftSpace();

}  // namespace swisky::desktop
