#include "parents/parents_door.h"

#include <utility>

#include "platform/lock/child_lock.h"

namespace pibo::parents {

namespace {
ParentsWindowOpener& Opener() {
    static ParentsWindowOpener opener;
    return opener;
}
} // namespace

void InstallParentsWindow(ParentsWindowOpener opener) {
    Opener() = std::move(opener);
}

bool ParentsWindowAvailable() {
    return Opener() && !pibo::lock::TheChildLock().IsLocked();
}

bool OpenParentsWindow(const ParentsVisit& visit) {
    if (!ParentsWindowAvailable())
        return false;
    // A copy: the window may install another opener while it is open.
    const ParentsWindowOpener opener = Opener();
    opener(visit);
    return true;
}

} // namespace pibo::parents
