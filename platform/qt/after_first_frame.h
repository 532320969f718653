// Work that must not delay the first frame: called once, on the GUI thread, right after the first
// paint of any of the program's windows has been handed to the window system.
#pragma once

class QCoreApplication;

namespace pibo::qt {

// Watches `application` for its first paint and then makes the call.
void CallAfterFirstFrame(QCoreApplication* application, void (*call)());

} // namespace pibo::qt
