#include "platform/lock/wayland_lock.h"

#include <QWindow>

#include "platform/lock/lock_texts.h"

namespace pibo::lock {

WaylandLock::WaylandLock()
    : m_inhibitor([this](ShortcutsInhibitor::State state) { answered(state); }) {}

void WaylandLock::keepKeys() {
    QWindow* handle = mainHandle();
    if (!IsLocked() || !handle || !handle->isVisible())
        return;
    // Asked once, and again after the compositor refused or withdrew it.
    m_inhibitor.inhibit(handle);
}

void WaylandLock::answered(ShortcutsInhibitor::State) {
    hintChanged();
}

void WaylandLock::companionExposed(QWindow* companion) {
    auto& inhibitor = m_companionInhibitors[companion];
    if (!inhibitor)
        inhibitor = std::make_unique<ShortcutsInhibitor>();
    inhibitor->inhibit(companion);
}

void WaylandLock::companionGone(QWindow* companion) {
    m_companionInhibitors.erase(companion);
}

void WaylandLock::letKeysGo() {
    m_inhibitor.release();
    m_companionInhibitors.clear();
}

std::string WaylandLock::hintAddition() const {
    switch (m_inhibitor.state()) {
    case ShortcutsInhibitor::State::Inactive:
        return kShortcutsAllowedHint;
    case ShortcutsInhibitor::State::Unavailable:
        return kShortcutsUnavailableHint;
    default:
        return {}; // inhibited, or the compositor has not answered yet
    }
}

} // namespace pibo::lock
