#include "platform/lock/companion_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>

#include <utility>

#include "platform/lock/lock_texts.h"

namespace pibo::lock {

namespace {

// On X11 the window manager is told not to give the window the keyboard. A Wayland compositor
// gives it to whatever is clicked, whatever the window asks; there the window must know it has
// the keyboard, for the main window to be activated from it (an activation token is asked for
// with the focused window's surface and the click's serial).
Qt::WindowFlags CompanionFlags() {
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        flags |= Qt::WindowDoesNotAcceptFocus;
    return flags;
}

} // namespace

CompanionWindow::CompanionWindow(const QColor& colour, std::function<void()> onFocus,
                                 std::function<void(QKeyEvent*)> onKey)
    : QWidget(nullptr, CompanionFlags()), m_onFocus(std::move(onFocus)), m_onKey(std::move(onKey)) {
    setWindowTitle(QString::fromUtf8(kCompanionTitle));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    QPalette palette;
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    setAutoFillBackground(true);
}

bool CompanionWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        if (m_onFocus)
            m_onFocus();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (m_onKey) {
            m_onKey(static_cast<QKeyEvent*>(event));
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace pibo::lock
