#include "platform/lock/lock_keeper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/framework/child_lock.h"
#include "platform/lock/exit_gesture.h"
#include "platform/lock/shortcuts_inhibitor.h"

namespace pibo::lock {

namespace {

bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class LockKeeper : public QObject {
public:
    explicit LockKeeper(QWidget* window) : QObject(window), m_window(window) {
        qApp->installEventFilter(this);
        // A grab that could not be had (the window not mapped yet, the window manager busy with
        // a key of its own) is tried again shortly; a held grab is left alone.
        m_retry.setInterval(250);
        connect(&m_retry, &QTimer::timeout, this, [this] { grab(); });
        m_retry.start();
    }

    ~LockKeeper() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Each key event reaches a top-level window once before its widgets.
            if (watched->isWindowType() && ChildLockOn())
                seeKey(static_cast<QKeyEvent*>(event));
            break;
        case QEvent::Show:
            if (isOtherWindow(watched)) {
                // A menu of ours takes the grab over; a dialog needs the keys itself.
                if (!isPopup(watched))
                    release();
                m_grabbed = false;
            }
            break;
        case QEvent::Hide:
            if (isOtherWindow(watched)) {
                m_grabbed = false;
                QTimer::singleShot(0, this, [this] { grab(); });
            }
            break;
        case QEvent::WindowActivate:
            if (watched == m_window)
                QTimer::singleShot(0, this, [this] { grab(); });
            break;
        case QEvent::WindowDeactivate:
            if (watched == m_window)
                m_gesture.reset(); // releases may go elsewhere now
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool isOtherWindow(QObject* watched) const {
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && widget->isWindow() && widget != m_window;
    }
    static bool isPopup(QObject* watched) {
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && (widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip);
    }

    void seeKey(QKeyEvent* key) {
        const bool done = key->type() == QEvent::KeyPress
                              ? m_gesture.press(key->key(), key->isAutoRepeat())
                              : (m_gesture.release(key->key()), false);
        if (done)
            QTimer::singleShot(0, this, [this] { leave(); });
    }

    void grab() {
        if (!ChildLockOn() || !m_window || !m_window->isVisible())
            return;
        QWindow* handle = m_window->windowHandle();
        if (!handle)
            return;
        if (!OnX11()) {
            if (m_inhibitor.inhibit(handle))
                m_retry.stop();
            return;
        }
        // A menu of ours holds its own grab while open; a dialog needs the keys itself.
        if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
            return;
        if (m_grabbed && handle->isActive())
            return;
        const bool keyboard = handle->setKeyboardGrabEnabled(true);
        const bool pointer = handle->setMouseGrabEnabled(true);
        m_grabbed = keyboard && pointer;
    }

    void release() {
        if (!m_window || !OnX11())
            return;
        if (QWindow* handle = m_window->windowHandle()) {
            handle->setKeyboardGrabEnabled(false);
            handle->setMouseGrabEnabled(false);
        }
        m_grabbed = false;
    }

    // The parent's way out: the lock goes, then the window closes as it would unlocked.
    void leave() {
        m_retry.stop();
        release();
        m_inhibitor.release();
        SetChildLock(false);
        if (m_window)
            m_window->close();
    }

    QPointer<QWidget> m_window;
    QTimer m_retry;
    ExitGesture m_gesture;
    ShortcutsInhibitor m_inhibitor;
    bool m_grabbed = false;
};

} // namespace

void KeepLocked(QWidget* mainWindow) {
    if (!mainWindow)
        return;
    new LockKeeper(mainWindow);
    mainWindow->showFullScreen();
}

} // namespace pibo::lock
