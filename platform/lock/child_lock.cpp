#include "platform/lock/child_lock.h"

namespace pibo::lock {

namespace {

class OpenLock : public ChildLock {
public:
    bool IsLocked() const override { return false; }
    std::string HintLine() const override { return {}; }
};

const OpenLock g_open;
const ChildLock* g_installed = nullptr;

} // namespace

const ChildLock& TheChildLock() {
    return g_installed ? *g_installed : g_open;
}

void InstallChildLock(const ChildLock* lock) {
    g_installed = lock;
}

} // namespace pibo::lock
