// The lock's start: chosen once for the display Qt opened, grabs on X11 and the compositor's
// shortcuts inhibitor on Wayland (see x11_lock.h, wayland_lock.h). Both cover every screen.
#pragma once

class QWidget;

namespace pibo::lock {

// Locks the program for a small child: from now on TheChildLock() says so. Call once, when the
// application object has been made and before any window.
void StartChildLock();

// Shows the main window locked (full screen, every other screen covered) and keeps it so until
// the way out is taken. False when the program is not locked: the caller shows it as usual.
bool ShowLocked(QWidget* mainWindow);

} // namespace pibo::lock
