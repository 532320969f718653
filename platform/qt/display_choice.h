// Which Qt platform the program starts on, chosen before Qt is made: the Wayland display where
// one is given, else the X11 display; and the one line to print when neither can be reached, so
// that a start without a usable display ends with a message and a status instead of Qt's abort.
#pragma once

#include <functional>
#include <string>

namespace pibo::qt {

// The environment the choice reads.
struct DisplayEnvironment {
    std::string qpaPlatform;    // QT_QPA_PLATFORM
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string waylandSocket;  // WAYLAND_SOCKET (a connection handed over by the parent)
    std::string x11Display;     // DISPLAY
};

// Whether a display accepts a connection.
struct DisplayProbes {
    std::function<bool()> wayland;
    std::function<bool()> x11;
};

struct DisplayChoice {
    std::string platform; // the value for QT_QPA_PLATFORM; empty: leave Qt's own choice
    std::string error;    // when not empty, the program cannot open a window: the reason
};

// A platform the user names is kept as it is (Qt reports its own failure, see
// OpenDisplayFailureLine). Otherwise the Wayland display comes first where both are given (the
// X11 one is then usually Xwayland), with X11 as Qt's fallback.
DisplayChoice ChooseDisplay(const DisplayEnvironment& env, const DisplayProbes& probes);

// The environment of this process and probes that really connect.
DisplayEnvironment CurrentDisplayEnvironment();
DisplayProbes ConnectingDisplayProbes();

// The line printed when no window can be opened: "pibo: cannot open a window: <reason>".
std::string OpenDisplayFailureLine(const std::string& reason);

} // namespace pibo::qt
