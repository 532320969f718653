// Work that must not delay the first frame: called once, on the GUI thread, right after the
// first paint of any of the program's windows has been handed to the window system.
#pragma once

namespace pibo::qt {

// Arranges the call; before the QApplication exists too (it is then arranged as the application
// is made). A program that never paints never makes it.
void AfterFirstFrame(void (*call)());

} // namespace pibo::qt
