#include "platform/qt/window_disposal.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace pibo::qt {

namespace {

// Qt 6.4 on Wayland handles the compositor's frame callbacks on a thread of its own, and the
// Wayland client library may hand that thread a callback of a window the GUI thread is deleting
// at that moment: the handler then locks a mutex that is already gone (Qt prints "QMutex:
// destroying locked mutex" and mutex failures, or worse). Hiding the window drops its pending
// callback under that mutex; deleting it this much later lets a handler already under way end.
// Should the program end first, the application's teardown destroys the hidden window.
constexpr int kSettleMs = 250;

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

void DisposeWidget(QWidget* widget, bool handlingEvent) {
    if (widget->isWindow() && OnWayland()) {
        widget->hide();
        QTimer::singleShot(kSettleMs, [w = QPointer<QWidget>(widget)] { delete w.data(); });
        return;
    }
    if (handlingEvent) {
        widget->hide();
        widget->deleteLater();
    } else {
        delete widget;
    }
}

} // namespace pibo::qt
