#include "platform/lock/lock_start.h"

#include <QGuiApplication>

#include "platform/lock/wayland_lock.h"
#include "platform/lock/x11_lock.h"

namespace pibo::lock {

namespace {
LockKeeper* g_keeper = nullptr; // owned by the application object
} // namespace

void StartChildLock() {
    if (g_keeper)
        return;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        g_keeper = new WaylandLock;
    else
        g_keeper = new X11Lock;
    QObject::connect(g_keeper, &QObject::destroyed, [] { g_keeper = nullptr; });
}

bool ShowLocked(QWidget* mainWindow) {
    if (!g_keeper || !g_keeper->IsLocked() || !mainWindow)
        return false;
    g_keeper->hold(mainWindow);
    return true;
}

} // namespace pibo::lock
