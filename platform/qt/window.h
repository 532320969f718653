// The real window behind an HWND, on Qt: a widget that implements the framework's window host.
// Each kind of window the framework makes (frame, view, dialog) is a widget class deriving from
// WidgetWindow; Qt events reach the framework object as messages through dispatch(), and the
// framework's default processing of such a message hands the event back to the widget. The state
// of the real window is kept here, and only here.
#pragma once

#include <string>

#include <QRegion>

#include "platform/framework/window_host.h"

class QEvent;
class QWidget;

namespace pibo::qt {

using pibo::framework::Window;

class WidgetWindow : public Window {
public:
    explicit WidgetWindow(CWnd* pWnd) : m_wnd(pWnd) {}
    ~WidgetWindow() override;
    WidgetWindow(const WidgetWindow&) = delete;
    WidgetWindow& operator=(const WidgetWindow&) = delete;

    // The window with its frame and bars, and its client area (where painting happens).
    virtual QWidget* widget() = 0;
    virtual QWidget* client() { return widget(); }

    // The framework's window host.
    CWnd* Owner() const override { return m_wnd; }
    void Release(bool bDeferred) override;
    SIZE ClientSize() const override;
    RECT WindowRect() const override;
    void Invalidate(const RECT& rect) override;
    void UpdateNow() override;
    void SetPos(int x, int y, int cx, int cy, UINT nFlags, bool bRaise) override;
    void SetText(const std::string& text) override;
    std::string Text() const override { return m_text; }
    void TakeFocus() override;
    BOOL Show(int nCmdShow) override;
    bool IsVisible() override;
    bool IsEnabled() const override;
    Window* Parent() const override;
    Window* TopLevel() const override;
    void DefaultProcessing(const MSG& msg) override;
    std::unique_ptr<pibo::framework::DrawingSurface> OpenSurface(bool bPaint) override;
    void Activate() override;

    // Brings a top-level window to the front (restored maximised when it was minimised).
    void bringToFront();

protected:
    // Sends a message made from a Qt event (or from none) to the framework object; its default
    // processing hands `event` to defaultProcessing(). fModifiers: the modifier keys held;
    // chKeyLetter: the letter a key types (see MSG). FALSE when an accelerator took a key message
    // instead (see CWnd::DispatchFromPlatform).
    BOOL dispatch(UINT message, WPARAM wParam, LPARAM lParam, QEvent* event, BYTE fModifiers = 0,
                  LRESULT* pResult = nullptr, char32_t chKeyLetter = 0);
    // Qt's own handling of an event this window was given.
    virtual void defaultProcessing(QEvent* event) = 0;

    // What Invalidate and UpdateNow do with the client area's invalid part: by default Qt's
    // update, and a repaint of the client widget.
    virtual void requestPaint(const QRect& rect);
    virtual void paintNow();

    // The part of the client area invalidated and not yet painted.
    QRegion& invalid() { return m_invalid; }

    // For the widget's destructor: the window goes, the framework object is told.
    void windowGone();

private:
    // Hands a deferred first show to the window system (see Show).
    void showIfPending();

    CWnd* m_wnd;
    QRegion m_invalid;
    std::string m_text;
    // A first ordinary show of a top-level window, not yet handed to the window system.
    bool m_showPending = false;
    // The Qt event whose message is being dispatched, while there is one.
    QEvent* m_event = nullptr;
};

// The window of a widget, or nullptr for widgets the framework did not make.
WidgetWindow* WindowOf(QWidget* widget);
// The widget of a window the framework made, or nullptr.
QWidget* WidgetOf(HWND hWnd);
// The nearest framework window of a widget: the widget itself or one of its parents.
WidgetWindow* EnclosingWindow(QWidget* widget);

} // namespace pibo::qt
