#include "platform/qt/window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

#include "platform/framework/wnd.h"
#include "platform/lock/lock_start.h"
#include "platform/qt/activation.h"
#include "platform/qt/paint_surface.h"
#include "platform/qt/window_disposal.h"

namespace pibo::qt {

namespace {

// A top-level window just shown is painted once the window system has mapped it; wait for that
// (input events stay queued), so that "paints before it returns" holds for it too. True when the
// window became exposed meanwhile: Qt painted all of it then, at once.
bool WaitUntilExposed(QWidget* widget) {
    QWindow* handle = widget->windowHandle();
    if (!widget->isWindow() || !widget->isVisible() || !handle || handle->isExposed())
        return false;
    QDeadlineTimer deadline(1000);
    QTimer wake;
    wake.start(20);
    while (!handle->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    return handle->isExposed();
}

QString TitleText(const std::string& text) {
    // "[*]" in a title is Qt's placeholder for the modified mark; doubled it shows as itself.
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return s;
}

} // namespace

WidgetWindow::~WidgetWindow() {
    windowGone();
}

void WidgetWindow::windowGone() {
    if (CWnd* p = std::exchange(m_wnd, nullptr))
        p->OnWindowDestroyed();
}

BOOL WidgetWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam, QEvent* event,
                            BYTE fModifiers, LRESULT* pResult, char32_t chKeyLetter) {
    QEvent* saved = std::exchange(m_event, event);
    LRESULT lResult = 0;
    const BOOL bDispatched = CWnd::DispatchFromPlatform(m_wnd, message, wParam, lParam, fModifiers,
                                                        &lResult, chKeyLetter);
    m_event = saved;
    if (pResult)
        *pResult = lResult;
    return bDispatched;
}

void WidgetWindow::DefaultProcessing(const MSG& msg) {
    if (msg.bFromPlatform && m_event)
        defaultProcessing(m_event);
}

void WidgetWindow::Release(bool bDeferred) {
    m_wnd = nullptr;
    DisposeWidget(widget(), bDeferred);
}

SIZE WidgetWindow::ClientSize() const {
    const QWidget* c = const_cast<WidgetWindow*>(this)->client();
    return SIZE{c->width(), c->height()};
}

RECT WidgetWindow::WindowRect() const {
    QWidget* w = const_cast<WidgetWindow*>(this)->widget();
    const QRect r =
        w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void WidgetWindow::Invalidate(const RECT& rect) {
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return;
    const QRect r(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    m_invalid += r;
    requestPaint(r);
}

void WidgetWindow::requestPaint(const QRect& rect) {
    client()->update(rect);
}

void WidgetWindow::UpdateNow() {
    QWidget* w = widget();
    if (w->isWindow()) {
        showIfPending();
        // Painting it again right after its first paint would only delay what follows.
        if (!WaitUntilExposed(w))
            w->repaint();
        return;
    }
    if (!m_invalid.isEmpty())
        paintNow();
}

void WidgetWindow::paintNow() {
    client()->repaint(m_invalid);
}

void WidgetWindow::SetPos(int x, int y, int cx, int cy, UINT nFlags, bool bRaise) {
    QWidget* w = widget();
    if (!(nFlags & SWP_NOSIZE))
        w->resize(cx, cy);
    if (!(nFlags & SWP_NOMOVE))
        w->move(x, y);
    if (bRaise)
        w->raise();
}

void WidgetWindow::SetText(const std::string& text) {
    // A child window's own text is kept but never shown.
    if (widget()->isWindow())
        widget()->setWindowTitle(TitleText(text));
    m_text = text;
}

void WidgetWindow::TakeFocus() {
    QWidget* w = widget();
    // A modal dialog of the program keeps the keyboard; so does a disabled window.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != w->window())
        return;
    if (!w->isEnabled())
        return;
    w->setFocus(Qt::OtherFocusReason);
    // Another program has the keyboard: the window system decides whether to give it back.
    RequestActivation(w->window());
}

void WidgetWindow::showIfPending() {
    if (std::exchange(m_showPending, false))
        widget()->showNormal();
}

BOOL WidgetWindow::Show(int nCmdShow) {
    QWidget* w = widget();
    const bool bWasPending = std::exchange(m_showPending, false);
    const BOOL bWasVisible = w->isVisible() || bWasPending ? TRUE : FALSE;
    // The first ordinary show of a top-level window reaches the window system when the message
    // loop next runs, unless something needs the window sooner. Start-up maximises the frame
    // right after showing it: the window manager then maps it once, maximised, instead of placing
    // a normal window and enlarging it, which costs a second layout and paint before the prompt
    // is seen.
    const bool ordinary =
        nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOW || nCmdShow == SW_RESTORE;
    if (ordinary && w->isWindow() && !bWasVisible &&
        !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        m_showPending = true;
        QTimer::singleShot(0, w, [this] { showIfPending(); });
        return FALSE;
    }
    switch (nCmdShow) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_SHOWMAXIMIZED:
        if (!w->isWindow())
            w->show();
        else if (!pibo::lock::ShowLocked(w)) // locked: full screen on every screen instead
            w->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
        w->isWindow() ? w->showMinimized() : w->show();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        w->isWindow() ? w->showNormal() : w->show();
        break;
    default:
        w->show();
        break;
    }
    return bWasVisible;
}

bool WidgetWindow::IsVisible() {
    // Whoever asks is given a window that is really there.
    showIfPending();
    return widget()->isVisible();
}

bool WidgetWindow::IsEnabled() const {
    QWidget* w = const_cast<WidgetWindow*>(this)->widget();
    // While a modal window of the program is open, every other window is disabled.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != w->window() && !modal->isAncestorOf(w))
        return false;
    return w->isEnabled();
}

Window* WidgetWindow::Parent() const {
    QWidget* w = const_cast<WidgetWindow*>(this)->widget();
    return w->isWindow() ? nullptr : EnclosingWindow(w->parentWidget());
}

Window* WidgetWindow::TopLevel() const {
    return EnclosingWindow(const_cast<WidgetWindow*>(this)->widget()->window());
}

std::unique_ptr<pibo::framework::DrawingSurface> WidgetWindow::OpenSurface(bool) {
    // Only a view paints in a paint of its own; anything else draws where it is not shown.
    return std::make_unique<PaintSurface>(client(), false);
}

void WidgetWindow::Activate() {
    widget()->activateWindow();
}

void WidgetWindow::bringToFront() {
    QWidget* w = widget();
    if (w->isMinimized())
        w->showMaximized();
    w->raise();
    w->activateWindow();
}

WidgetWindow* WindowOf(QWidget* widget) {
    return dynamic_cast<WidgetWindow*>(widget);
}

QWidget* WidgetOf(HWND hWnd) {
    auto* window = dynamic_cast<WidgetWindow*>(hWnd);
    return window ? window->widget() : nullptr;
}

WidgetWindow* EnclosingWindow(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (WidgetWindow* window = WindowOf(w))
            return window;
    }
    return nullptr;
}

} // namespace pibo::qt
