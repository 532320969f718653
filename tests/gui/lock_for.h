// A stand-in child lock for the life of the object, installed through the lock's interface as the
// X11 or Wayland lock installs itself; off again before the program is taken down.
#pragma once

#include <string>

#include "platform/lock/child_lock.h"
#include "platform/lock/lock_texts.h"

namespace gui_test {

class LockFor {
public:
    explicit LockFor(bool on) {
        if (on)
            pibo::lock::InstallChildLock(&m_lock);
    }
    ~LockFor() { pibo::lock::InstallChildLock(nullptr); }
    LockFor(const LockFor&) = delete;
    LockFor& operator=(const LockFor&) = delete;

private:
    struct Locked : pibo::lock::ChildLock {
        bool IsLocked() const override { return true; }
        std::string HintLine() const override { return pibo::lock::kLockHint; }
    } m_lock;
};

} // namespace gui_test
