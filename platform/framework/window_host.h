// The real window behind an HWND, as the framework sees it. The toolkit layer makes one for each
// window the framework creates (through the WindowSystem) and implements these operations on it;
// it also turns the window system's events into messages for the framework object. All of the
// window's own state lives on that side: the framework object it serves, the part invalidated and
// not yet painted, its text, a show not yet handed on, the event being dispatched.
#pragma once

#include <memory>
#include <string>

#include "platform/win/windows.h"

class CWnd;
struct MSG;

namespace pibo::framework {

// Where a device context of a window paints, for as long as the surface lives.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    // The device context, once; the taker deletes it (DeleteDC) before the surface goes.
    virtual HDC TakeHdc() = 0;
};

struct Window {
    virtual ~Window() = default;

    // The framework object the window serves; nullptr once it has let go.
    virtual CWnd* Owner() const = 0;
    // The framework object lets go of the window, which goes with it: at once, or once the
    // event being handled is done when `bDeferred` (it may be the window's own event).
    virtual void Release(bool bDeferred) = 0;

    virtual SIZE ClientSize() const = 0;
    // The window's rectangle in screen coordinates, its frame included for a top-level window.
    virtual RECT WindowRect() const = 0;
    // Adds a part of the client area (already clipped to it; an empty one adds nothing) to what is
    // to be painted, and asks for a paint.
    virtual void Invalidate(const RECT& rect) = 0;
    // Paints what is invalid before it returns (a top-level window: all of it, once shown).
    virtual void UpdateNow() = 0;
    // SetWindowPos: size and place unless SWP_NOSIZE or SWP_NOMOVE; on top when `bRaise`.
    virtual void SetPos(int x, int y, int cx, int cy, UINT nFlags, bool bRaise) = 0;
    // The window's own text; a top-level window shows it as its title.
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
    // Asks for the keyboard focus; refused while a modal window of the program is open over this
    // one, or while it is disabled.
    virtual void TakeFocus() = 0;
    // ShowWindow: whether the window was visible (or about to be) before.
    virtual BOOL Show(int nCmdShow) = 0;
    // Whether the window is shown; a show still pending is carried out first.
    virtual bool IsVisible() = 0;
    // False also while a modal window of the program is open over it.
    virtual bool IsEnabled() const = 0;
    // The window this one is a child of (nullptr for a top-level window), and its top-level one.
    virtual Window* Parent() const = 0;
    virtual Window* TopLevel() const = 0;
    // The default processing of a message: the toolkit's own handling of the event it was made
    // from when `msg.bFromPlatform` (it is then the message being dispatched), else nothing.
    virtual void DefaultProcessing(const MSG& msg) = 0;
    // A surface on the client area: the paint under way when `bPaint` and the window is painting,
    // else one whose drawing is not shown (the next paint draws the client area anyway).
    virtual std::unique_ptr<pibo::framework::DrawingSurface> OpenSurface(bool bPaint) = 0;

    // Only some kinds of window have these: a view its scroll sizes in pixels, a dialog its
    // modal loop (RunModal returns EndModal's result), a top-level window its activation.
    virtual void SetScrollSizes(SIZE, SIZE, SIZE) {}
    virtual int RunModal() { return -1; }
    virtual void EndModal(int) {}
    virtual void Activate() {}
};

} // namespace pibo::framework
