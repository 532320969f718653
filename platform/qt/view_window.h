// The real window of a view: a scroll area whose viewport is the view's client area. Key events
// become key messages through the keyboard translation, viewport events become paint and mouse
// messages, focus changes WM_SETFOCUS and WM_KILLFOCUS.
//
// The client area is kept, as a composited desktop keeps a window's picture: WM_PAINT paints the
// invalid part into the kept area, and the window system is shown it afterwards, at most once a
// display frame. WM_PAINT is sent from one place, paintInvalid(), when UpdateWindow asks (at
// once), when the display frame after an InvalidateRect comes, or when Qt needs the pixels of a
// part still invalid (a window shown or resized). A key storm thus paints every picture but shows
// only those a display could show, and an exposed window is shown without painting again.
// docs/painting.md follows a key from the X event to the pixels.
#pragma once

#include <QAbstractScrollArea>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>

#include "platform/qt/gdi_retained_surface.h"
#include "platform/qt/keyboard_translation.h"
#include "platform/qt/window.h"

namespace pibo::qt {

class ViewWindow : public QAbstractScrollArea, public WidgetWindow {
public:
    ViewWindow(CWnd* pWnd, QWidget* parent);
    ~ViewWindow() override;

    QWidget* widget() override { return this; }
    QWidget* client() override { return viewport(); }

    // The scrolling view's extent, page and line sizes in pixels: scroll bars show while the
    // client area is smaller than the extent.
    void SetScrollSizes(SIZE total, SIZE page, SIZE line) override;
    std::unique_ptr<pibo::framework::DrawingSurface> OpenSurface(bool bPaint) override;

protected:
    void defaultProcessing(QEvent* event) override;
    void requestPaint(const QRect& rect) override;
    void paintNow() override;

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void keyEvent(QKeyEvent* event);
    bool mouseEvent(QMouseEvent* event);
    void updateBars();
    // WM_PAINT for the invalid part of the client area, into the kept area; the part painted.
    QRegion paintInvalid();
    // The display frame after the last one shown: what is invalid is painted, what is painted
    // is shown.
    void frameDue();
    void atNextFrame();
    // Shows the window system what was painted: now, or once a display frame has passed since it
    // was last shown.
    void presentSoon();
    void presentNow();
    // Milliseconds until a display frame has passed since the window was last shown.
    int untilNextFrame() const;

    KeyboardTranslator m_keys;
    QSize m_total;
    QSize m_page;
    QSize m_line;

    RetainedSurface m_surface;
    QRegion m_unshown;
    QTimer m_frameTimer;
    QDeadlineTimer m_frameDue;
    QElapsedTimer m_sincePresent;
};

} // namespace pibo::qt
