// The Qt application the framework runs on, made once per process.
#pragma once

namespace pibo::qt {

// Makes the QApplication unless one exists (tests make their own). Qt is given no arguments of
// the process: they are the program's own command line. Also sets what every window relies on:
// a lone Alt does not move the keyboard focus into a menu bar, Qt keeps no settings files of its
// own (a file dialog would remember its folder), and closing the last window quits nothing by
// itself (the framework ends the loop). False, with one line printed, when no window system can
// be reached; a platform that fails inside Qt ends the process with such a line and status 255.
bool EnsureApplication(const char* programName);
// Applies the same settings to an application made elsewhere, and installs the Qt window system
// for the framework (see qt_window_system.h).
void ConfigureApplication();
// Destroys the QApplication made by EnsureApplication, if any.
void DestroyApplication();

} // namespace pibo::qt
