// The lock on X11: the keyboard and the pointer grabbed on the main window, so that the desktop's
// shortcuts never see a key. The grab is taken when the main window is exposed or activated and
// again after a menu or dialog of the program's own has closed (a menu holds a grab of its own
// while open; a dialog needs the keys itself). A grab the server refuses (the window manager busy
// with a key of its own) is tried again for a few seconds, then waits for the next such event.
//
// The way out starts afresh whenever the X server moves the focus away from the main window: the
// releases of Ctrl and Alt may go elsewhere from then on. That is read from the server's own
// focus-out, which comes in order with the key events; the toolkit's deactivation can come later
// than the keys that follow it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include "platform/lock/lock_keeper.h"

namespace pibo::lock {

class X11Lock : public LockKeeper, public QAbstractNativeEventFilter {
public:
    X11Lock();
    ~X11Lock() override;
    X11Lock(const X11Lock&) = delete;
    X11Lock& operator=(const X11Lock&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    void keepKeys() override;
    void dialogShown() override;
    void letKeysGo() override;

private:
    void grab();
    void release();

    QTimer m_retry;
    int m_triesLeft = 0;
};

} // namespace pibo::lock
