// How the view's client area reaches the screen: the one place that decides when the program
// paints and when the window system is shown the result. docs/painting.md follows a key from the
// X event to the pixels and names the benchmark behind each step.
//
// The client area is kept, as a composited desktop keeps a window's picture: WM_PAINT paints the
// invalid part into the kept area, and the window system is shown it afterwards, at most once a
// display frame. WM_PAINT is sent from one place, paintInvalid(), when UpdateWindow asks (at
// once), when the display frame after an InvalidateRect comes, or when Qt needs the pixels of a
// part still invalid (a window shown or resized). A key storm thus paints every picture but shows
// only those a display could show, and an exposed window is shown without painting again.
#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegion>
#include <QTimer>
#include <functional>

#include "platform/qt/gdi_retained_surface.h"

class QPaintEvent;
class QWidget;

namespace pibo::qt {

class Presenter {
public:
    // Presents `area`, whose invalid part is `invalid`; `sendPaint` sends WM_PAINT to the window
    // while a paint of the kept area is open.
    Presenter(QWidget* area, QRegion& invalid, std::function<void()> sendPaint);

    // InvalidateRect: painted at the next display frame, unless UpdateWindow paints it first.
    void paintLater();
    // UpdateWindow: what is invalid is painted now, and shown now or at the next display frame.
    void paintNow();
    // Qt needs the pixels of the area (a paint event): what is still invalid is painted, then
    // the kept area is drawn within `event`'s region.
    void exposed(QPaintEvent* event);

    // While WM_PAINT is being handled: the kept area the paint draws on.
    bool painting() const { return m_surface.Painting(); }
    pibo::gdi::RetainedSurface& surface() { return m_surface; }

private:
    // WM_PAINT for the invalid part of the area, into the kept area; the part painted.
    QRegion paintInvalid();
    // The display frame after the last one shown: what is invalid is painted, what is painted
    // is shown.
    void frameDue();
    void atNextFrame();
    // Shows the window system what was painted: now, or once a display frame has passed since it
    // was last shown.
    void presentSoon();
    void presentNow();
    // Milliseconds until a display frame has passed since the area was last shown.
    int untilNextFrame() const;

    QWidget* m_area;
    QRegion& m_invalid;
    std::function<void()> m_sendPaint;
    RetainedSurface m_surface;
    QRegion m_unshown;
    QTimer m_frameTimer;
    QDeadlineTimer m_frameDue;
    QElapsedTimer m_sincePresent;
};

} // namespace pibo::qt
