#include "platform/lock/x11_lock.h"

#include <QApplication>
#include <QWindow>
#include <xcb/xcb.h>

namespace pibo::lock {

namespace {
constexpr int kRetryMs = 100;
constexpr int kTries = 30;
} // namespace

X11Lock::X11Lock() {
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] { grab(); });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Lock::~X11Lock() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool X11Lock::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_FOCUS_OUT)
        return false;
    const auto* focus = static_cast<const xcb_focus_out_event_t*>(message);
    const QWindow* handle = mainHandle();
    // Our own grabs move the focus only in name, and the pointer's or a child's focus keeps the
    // keys here.
    if (handle && handle->handle() && focus->event == handle->winId() &&
        focus->mode != XCB_NOTIFY_MODE_GRAB && focus->mode != XCB_NOTIFY_MODE_UNGRAB &&
        focus->detail != XCB_NOTIFY_DETAIL_POINTER && focus->detail != XCB_NOTIFY_DETAIL_INFERIOR)
        forgetHeldKeys();
    return false;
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
