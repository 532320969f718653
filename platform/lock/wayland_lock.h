// The lock on Wayland: the compositor is asked to inhibit its shortcuts while the main window has
// the keyboard, and while a companion has it (a compositor may leave it there after a click), and
// the main window's answer is followed. The compositor may refuse (one asks the user first)
// or withdraw the inhibition later (on a key of its own): while it is not active the prompt
// screen's hint line says what to allow, and the main window asks again each time it is
// focused again. The child's keys work the same either way.
#pragma once

#include <map>
#include <memory>

#include "platform/lock/lock_keeper.h"
#include "platform/lock/shortcuts_inhibitor.h"

namespace pibo::lock {

class WaylandLock : public LockKeeper {
public:
    WaylandLock();

protected:
    void keepKeys() override;
    void letKeysGo() override;
    std::string hintAddition() const override;
    void companionExposed(QWindow* companion) override;
    void companionGone(QWindow* companion) override;

private:
    void answered(ShortcutsInhibitor::State state);

    ShortcutsInhibitor m_inhibitor;
    std::map<QWindow*, std::unique_ptr<ShortcutsInhibitor>> m_companionInhibitors;
};

} // namespace pibo::lock
