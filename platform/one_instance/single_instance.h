// One window of the program per user. The first start holds a lock file in $XDG_RUNTIME_DIR for
// as long as it runs and listens on a socket beside it; a later start finds the lock taken, asks
// the first through the socket to bring its window to the front, and ends. The lock is an open
// file's lock, which the system drops when its process ends however it ends, so a crashed copy
// never blocks a start. Without $XDG_RUNTIME_DIR every start runs on its own.
#pragma once

#include <functional>
#include <string>

namespace pibo::one_instance {

// True when this process is the one instance (or none can be kept); false when another runs and
// has been asked to come to the front. onRaise runs in the first instance for each such ask.
bool ClaimOnlyInstance(const std::string& runtimeDir, std::function<void()> onRaise);

// $XDG_RUNTIME_DIR when it names a folder, else empty.
std::string RuntimeDirectory();

} // namespace pibo::one_instance
