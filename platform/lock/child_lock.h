// The lock for a small child as the rest of the program sees it: whether it is on, whether a
// closing, a menu key, a menu command or a second start's raise may go through, and the line for
// the parent at the foot of the prompt screen. Nothing else of the lock is visible outside
// platform/lock/.
//
// Without --lock the program is open: every passage goes through and there is no hint line. With
// it, the lock chosen for the display at start-up (X11 or Wayland, see lock_start.h) installs
// itself here, and stays until the parent's way out lifts it.
#pragma once

#include <string>

namespace pibo::lock {

// What a locked program keeps from happening.
enum class Passage {
    Close,       // File > Exit, Alt+F4, the close box
    MenuKey,     // a key that opens a menu (the menu titles' Alt+letter mnemonics)
    Accelerator, // a key that carries out a menu command
    Raise,       // a second start bringing the window to the front
};

class ChildLock {
public:
    virtual ~ChildLock() = default;

    virtual bool IsLocked() const = 0;
    // While locked nothing goes through: every key is the child's, and only the parent's way out
    // ends the program.
    bool Lets(Passage) const { return !IsLocked(); }
    // The line for the parent on the prompt screen; empty when there is none to show.
    virtual std::string HintLine() const = 0;
};

// The program's lock: an open one until a lock is installed.
const ChildLock& TheChildLock();
// Installs the lock (nullptr puts the open one back). The lock outlives its installation.
void InstallChildLock(const ChildLock* lock);

} // namespace pibo::lock
