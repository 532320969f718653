#include "platform/lock/companion_window.h"

#include <QEvent>
#include <QPalette>

#include <utility>

#include "platform/lock/lock_texts.h"

namespace pibo::lock {

CompanionWindow::CompanionWindow(const QColor& colour, std::function<void()> onFocus)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_onFocus(std::move(onFocus)) {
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
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::KeyPress:
        if (m_onFocus)
            m_onFocus();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace pibo::lock
