// Whether the program runs locked for a small child (--lock). Set once at start-up; the parent's
// way out clears it just before the program closes.
#pragma once

#include "platform/win/windows.h"

class CDC;

namespace pibo::lock {

bool ChildLockOn();
void SetChildLock(bool on);

// The hint for the parent, as the prompt screen shows it.
inline constexpr char kLockHint[] = "Parents: hold Ctrl+Alt and type quit to leave";

} // namespace pibo::lock

// The quiet hint at the foot of the prompt screen, drawn only while locked.
void AfxDrawLockHint(CDC* pDC, LPCRECT lpClient);
