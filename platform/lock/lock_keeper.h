// Keeps a small child in the program's main window while the lock is on: the window is full
// screen; on X11 the keyboard and the pointer are grabbed on it (and grabbed again once a menu or
// a dialog of the program's own has closed), so the desktop's shortcuts never see a key; on
// Wayland the compositor is asked to inhibit its shortcuts while the window has the keyboard.
// Every key still reaches the program as usual. The parent's way out (see ExitGesture) lifts the
// lock and closes the window.
#pragma once

class QWidget;

namespace pibo::lock {

// Shows the main window full screen and keeps it locked until the way out is taken.
void KeepLocked(QWidget* mainWindow);

} // namespace pibo::lock
