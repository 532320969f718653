// Asking the window system to make a window of the program active again, after another program
// took the keyboard.
#pragma once

class QWidget;

namespace pibo::qt {

// Asks once, through Qt: X11 window managers and Wayland compositors that offer activation
// (xdg-activation) decide whether to grant it; a Wayland compositor need not, and the program
// takes no other way. Only a window that has been active asks (a window still being shown gets
// the keyboard from the window system anyway), and it asks again only after the user has pressed
// a key or a button in it, so that two programs that both ask cannot toss the keyboard between
// them.
void RequestActivation(QWidget* window);

} // namespace pibo::qt
