// Asks a Wayland compositor to keep its own keyboard shortcuts from acting while a window has the
// keyboard (the keyboard-shortcuts-inhibit protocol), so that keys a compositor would act on reach
// the program instead, and follows the compositor's answer: the inhibitor may be active, or made
// inactive (refused at once, refused after asking the user, or withdrawn later by a key of the
// compositor's own). Without the protocol it is unavailable.
#pragma once

#include <functional>
#include <memory>

class QWindow;

namespace pibo::lock {

class ShortcutsInhibitor {
public:
    enum class State {
        NotAsked,    // nothing asked yet, or released
        Asked,       // asked; the compositor has not answered
        Active,      // the compositor's shortcuts are off while the window has the keyboard
        Inactive,    // refused or withdrawn: the compositor's shortcuts act
        Unavailable, // the compositor does not offer the protocol
    };

    // onChange runs on the user-interface thread each time the compositor answers.
    explicit ShortcutsInhibitor(std::function<void(State)> onChange = {});
    ~ShortcutsInhibitor();
    ShortcutsInhibitor(const ShortcutsInhibitor&) = delete;
    ShortcutsInhibitor& operator=(const ShortcutsInhibitor&) = delete;

    // Asks for the window unless an answer other than "inactive" is on its way or given. A new
    // ask replaces an inactive inhibitor: the compositor decides again. False while the window
    // has no surface yet.
    bool inhibit(QWindow* window);
    void release();
    State state() const;

private:
    struct Wayland;
    std::unique_ptr<Wayland> m_wayland;
};

} // namespace pibo::lock
