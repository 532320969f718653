#include "platform/lock/x11_lock.h"

#include <QApplication>
#include <QWindow>

namespace pibo::lock {

namespace {
constexpr int kRetryMs = 100;
constexpr int kTries = 30;
} // namespace

X11Lock::X11Lock() {
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] { grab(); });
}

void X11Lock::keepKeys() {
    m_triesLeft = kTries;
    grab();
}

void X11Lock::grab() {
    QWindow* handle = mainHandle();
    if (!IsLocked() || !handle || !handle->isVisible())
        return;
    // A menu of ours holds its own grab while open; a dialog needs the keys itself. Each gives
    // the grab back when it closes.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    // Taken again even when held: a grab of the same client moves it back to the main window
    // from wherever Qt put it, and costs one request.
    const bool keyboard = handle->setKeyboardGrabEnabled(true);
    const bool pointer = handle->setMouseGrabEnabled(true);
    if ((!keyboard || !pointer) && m_triesLeft-- > 0)
        m_retry.start();
}

void X11Lock::release() {
    m_retry.stop();
    if (QWindow* handle = mainHandle()) {
        handle->setKeyboardGrabEnabled(false);
        handle->setMouseGrabEnabled(false);
    }
}

void X11Lock::dialogShown() {
    release();
}

void X11Lock::letKeysGo() {
    release();
}

} // namespace pibo::lock
