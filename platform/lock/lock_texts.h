// What the lock says on the screen, in one place for translation.
#pragma once

namespace pibo::lock {

// The parent's way out, at the foot of the prompt screen while locked.
inline constexpr char kLockHint[] = "Parents: hold Ctrl+Alt and type quit to leave";

// Added to the hint while a Wayland compositor has refused or withdrawn the inhibition of its
// shortcuts (GNOME asks first, and its dialog names the permission this way).
inline constexpr char kShortcutsAllowedHint[] =
    "The desktop's shortcuts still act: allow Pibo to inhibit shortcuts.";

// Added instead while the compositor does not offer the inhibition at all: nothing to allow there.
inline constexpr char kShortcutsUnavailableHint[] =
    "This desktop's shortcuts still act: try the session Pibo for a small child.";

// What joins the two sentences into one line.
inline constexpr char kHintSeparator[] = ". ";

// The title of the windows that cover the other screens.
inline constexpr char kCompanionTitle[] = "Pibo (locked)";

} // namespace pibo::lock
