#include "platform/framework/lock_hint.h"

#include <string>

#include "platform/framework/afx_gdi.h"
#include "platform/lock/child_lock.h"

void AfxDrawLockHint(CDC* pDC, LPCRECT lpClient) {
    if (!pDC || !lpClient)
        return;
    const std::string line = pibo::lock::TheChildLock().HintLine();
    if (line.empty())
        return;
    // One line in the bottom strip, clear of the prompt in the middle.
    RECT strip = *lpClient;
    strip.top = strip.bottom > 48 ? strip.bottom - 48 : strip.top;
    pDC->DrawText(line.c_str(), -1, &strip, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}
