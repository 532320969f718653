#include "platform/qt/view_window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/framework/wnd.h"
#include "platform/qt/paint_surface.h"
#include "platform/win/resource_module.h"

namespace pibo::qt {

namespace {

WPARAM KeyStateFlags(const QMouseEvent* e) {
    WPARAM flags = 0;
    const Qt::MouseButtons b = e->buttons();
    if (b & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (b & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// The mouse message of a button event: the second press of a double click is a message of its
// own, as for a window class that asks for double clicks. 0 for buttons without messages.
UINT MouseMessage(const QMouseEvent* e) {
    const bool press = e->type() == QEvent::MouseButtonPress;
    const bool dbl = e->type() == QEvent::MouseButtonDblClick;
    switch (e->button()) {
    case Qt::LeftButton:
        return dbl ? WM_LBUTTONDBLCLK : press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton:
        return dbl ? WM_RBUTTONDBLCLK : press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton:
        return dbl ? WM_MBUTTONDBLCLK : press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return 0;
    }
}

// The modifier keys of a key event, as the accelerator check compares them.
BYTE AcceleratorModifiers(Qt::KeyboardModifiers mods) {
    BYTE f = 0;
    if (mods & Qt::ShiftModifier)
        f |= FSHIFT;
    if (mods & Qt::ControlModifier)
        f |= FCONTROL;
    if (mods & Qt::AltModifier)
        f |= FALT;
    return f;
}

} // namespace

ViewWindow::ViewWindow(CWnd* pWnd, QWidget* parent)
    : QAbstractScrollArea(parent), WidgetWindow(pWnd),
      m_presenter(viewport(), invalid(), [this] { dispatch(WM_PAINT, 0, 0, nullptr); }) {
    setFocusPolicy(Qt::StrongFocus);
    // The sunken client edge of a view.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

ViewWindow::~ViewWindow() {
    windowGone();
}

void ViewWindow::SetScrollSizes(SIZE total, SIZE page, SIZE line) {
    m_total = QSize(total.cx, total.cy);
    m_page = QSize(page.cx, page.cy);
    m_line = QSize(line.cx, line.cy);
    updateBars();
}

void ViewWindow::updateBars() {
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, m_total.width() - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, m_total.height() - client.height()));
    horizontalScrollBar()->setPageStep(std::max(1, m_page.width()));
    verticalScrollBar()->setPageStep(std::max(1, m_page.height()));
    horizontalScrollBar()->setSingleStep(std::max(1, m_line.width()));
    verticalScrollBar()->setSingleStep(std::max(1, m_line.height()));
}

void ViewWindow::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateBars();
}

bool ViewWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Before QWidget::event, which would move the focus on Tab.
        keyEvent(static_cast<QKeyEvent*>(event));
        return true;
    default:
        return QAbstractScrollArea::event(event);
    }
}

void ViewWindow::keyEvent(QKeyEvent* event) {
    event->accept();
    const std::optional<KeyMessage> key = m_keys.translate(*event);
    if (!key)
        return;
    const BOOL dispatched =
        dispatch(key->message, key->vk, key->lParam(), event,
                 AcceleratorModifiers(event->modifiers()), nullptr, key->letter);
    // A key-down that was not taken by an accelerator also gives its character.
    if (dispatched && Owner() && key->message == WM_KEYDOWN && !event->text().isEmpty()) {
        const char16_t ch = event->text().at(0).unicode();
        dispatch(WM_CHAR, ch, key->lParam(), nullptr);
    }
}

bool ViewWindow::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        m_presenter.exposed(static_cast<QPaintEvent*>(event));
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return mouseEvent(static_cast<QMouseEvent*>(event));
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

void ViewWindow::requestPaint(const QRect&) {
    m_presenter.paintLater();
}

void ViewWindow::paintNow() {
    m_presenter.paintNow();
}

std::unique_ptr<pibo::framework::DrawingSurface> ViewWindow::OpenSurface(bool bPaint) {
    if (bPaint && m_presenter.painting())
        return std::make_unique<PaintSurface>(m_presenter.surface());
    return WidgetWindow::OpenSurface(bPaint);
}

bool ViewWindow::mouseEvent(QMouseEvent* event) {
    const UINT message = MouseMessage(event);
    if (!message)
        return QAbstractScrollArea::viewportEvent(event);
    const QPoint pos = event->position().toPoint();
    event->accept();
    dispatch(message, KeyStateFlags(event),
             MAKELPARAM(static_cast<WORD>(pos.x()), static_cast<WORD>(pos.y())), event);
    return true;
}

void ViewWindow::focusInEvent(QFocusEvent* event) {
    // A popup menu closing gives the focus back; the view never lost it in the first place.
    if (event->reason() == Qt::PopupFocusReason) {
        QAbstractScrollArea::focusInEvent(event);
        return;
    }
    dispatch(WM_SETFOCUS, 0, 0, event);
}

void ViewWindow::focusOutEvent(QFocusEvent* event) {
    // The keys held now will be released elsewhere.
    m_keys.reset();
    // An open popup menu takes the keyboard only while it is open, as the menu loop does.
    if (event->reason() == Qt::PopupFocusReason) {
        QAbstractScrollArea::focusOutEvent(event);
        return;
    }
    Window* hWndNew = EnclosingWindow(QApplication::focusWidget());
    dispatch(WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWndNew == this ? nullptr : hWndNew), 0, event);
}

void ViewWindow::defaultProcessing(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // Not QAbstractScrollArea's, which would scroll with the arrow keys.
        QWidget::keyPressEvent(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::KeyRelease:
        QWidget::keyReleaseEvent(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Not Qt's, which repaints the whole widget: the sunken client edge looks the same with
        // and without the focus, and a repaint of it is one more change on the screen just after
        // the window is first shown and activated.
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        event->ignore();
        break;
    default:
        break;
    }
}

} // namespace pibo::qt
