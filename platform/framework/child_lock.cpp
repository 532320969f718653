#include "platform/framework/child_lock.h"

#include "platform/framework/afx_gdi.h"

namespace pibo::lock {

namespace {
bool g_locked = false;
} // namespace

bool ChildLockOn() {
    return g_locked;
}

void SetChildLock(bool on) {
    g_locked = on;
}

} // namespace pibo::lock

void AfxDrawLockHint(CDC* pDC, LPCRECT lpClient) {
    if (!pibo::lock::ChildLockOn() || !pDC || !lpClient)
        return;
    // One line in the bottom strip, clear of the prompt in the middle.
    RECT strip = *lpClient;
    strip.top = strip.bottom > 48 ? strip.bottom - 48 : strip.top;
    pDC->DrawText(pibo::lock::kLockHint, -1, &strip, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}
