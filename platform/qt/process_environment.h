// The program's decisions about its own environment, taken in one place before Qt starts.
#pragma once

#include <string>

namespace pibo::qt {

// Chooses the Qt platform (display_choice.h) and keeps the libraries from starting a session bus
// (session_bus.h), by setting the process's environment. This is the one place the program
// changes its environment, and it must run before any thread exists: setenv races with every
// getenv of another thread (Qt's, SDL's and libdbus's threads read the environment). Empty when
// the program can go on; else the line to print when no window can be opened.
std::string DecideProcessEnvironment();

} // namespace pibo::qt
