#include "platform/lock/lock_texts.h"

#include "platform/framework/afxres.h"
#include "platform/framework/win_app.h"

namespace pibo::lock {

namespace {
std::string Text(UINT nID, const char* english) {
    return static_cast<const char*>(AfxLoadString(nID, english));
}
} // namespace

std::string LockHintText() {
    return Text(AFX_IDS_LOCK_HINT, kLockHint);
}
std::string ShortcutsAllowedText() {
    return Text(AFX_IDS_LOCK_SHORTCUTS_ALLOWED, kShortcutsAllowedHint);
}
std::string ShortcutsUnavailableText() {
    return Text(AFX_IDS_LOCK_SHORTCUTS_UNAVAILABLE, kShortcutsUnavailableHint);
}
std::string CompanionTitleText() {
    return Text(AFX_IDS_LOCK_COMPANION_TITLE, kCompanionTitle);
}

} // namespace pibo::lock
