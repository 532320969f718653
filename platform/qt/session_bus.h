// Whether a D-Bus session bus can be reached without starting one, and keeping the libraries the
// program uses from starting one. Without an address in the environment and without the user bus
// socket, libdbus starts a bus through X11 autolaunch: a fork of the program and an exec of
// dbus-launch at each library's first connection (Qt's look-up of a desktop-wide menu bar, SDL's
// audio start-up), about 13 ms of start-up in all where no such bus exists, and the new bus would
// hold nothing the program needs.
#pragma once

#include <functional>
#include <string>

namespace pibo::qt {

// `address` is DBUS_SESSION_BUS_ADDRESS, `runtimeDir` XDG_RUNTIME_DIR (empty when unset);
// `isSocket` tells whether a path names a socket.
bool SessionBusReachable(const std::string& address, const std::string& runtimeDir,
                         const std::function<bool(const std::string&)>& isSocket);

// When no session bus can be reached, sets the program's own DBUS_SESSION_BUS_ADDRESS to
// libdbus's "disabled:", so that every connection to the session bus fails at once; a session with
// a bus is left exactly as it is. Part of DecideProcessEnvironment (process_environment.h).
void DontStartASessionBus();

} // namespace pibo::qt
