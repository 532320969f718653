// Asks a Wayland compositor to keep its own keyboard shortcuts from acting while a window has the
// keyboard (the keyboard-shortcuts-inhibit protocol), so that keys a compositor would act on reach
// the program instead. Compositors without the protocol, and X11, leave it a no-op.
#pragma once

#include <memory>

class QWindow;

namespace pibo::lock {

class ShortcutsInhibitor {
public:
    ShortcutsInhibitor();
    ~ShortcutsInhibitor();
    ShortcutsInhibitor(const ShortcutsInhibitor&) = delete;
    ShortcutsInhibitor& operator=(const ShortcutsInhibitor&) = delete;

    // True once the compositor has been asked for the window (or cannot be: the protocol is
    // missing); false while the window has no surface yet, to be tried again.
    bool inhibit(QWindow* window);
    void release();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace pibo::lock
