// The graphics layer's canvas over a QPainter: device contexts paint a widget in its paint event,
// an image in tests, or the window system's buffer when a kept client area is shown.
#pragma once

#include <QPainter>

#include "platform/gdi/canvas.h"
#include "platform/win/windows.h"

namespace pibo::qt {

class PainterCanvas : public pibo::gdi::Canvas {
public:
    // Paints through `painter` on a surface `width` by `height` in the painter's coordinates
    // (for a widget, its client size); nothing is drawn outside it.
    PainterCanvas(QPainter& painter, int width, int height);

    pibo::gdi::Rect Visible() const override;
    bool Direct(pibo::gdi::Rect& area, pibo::gdi::PixelTarget& out) override;
    void DrawPixels(LONG x, LONG y, const std::uint32_t* pixels, LONG width, LONG rows,
                    LONG stride) override;
    void Fill(pibo::gdi::Rect r, std::uint32_t colour) override;
    int DrawText(pibo::gdi::Rect r, UINT format, std::string_view text) override;

private:
    QPainter& m_painter;
    int m_width;
    int m_height;
};

// The alignment flags of DrawTextA's format flags.
int TextFlags(UINT format);
// Draws `text` laid out in `r` by DrawTextA's format flags in the application's font and window-
// text colour; the height drawn.
int DrawSystemText(QPainter& painter, pibo::gdi::Rect r, UINT format, std::string_view text);

} // namespace pibo::qt

// A device context that paints through `painter` on its device. `width` and `height` are the
// surface's size in the painter's coordinates (for a widget, its client size); drawing outside
// it is skipped. Free it with DeleteDC or ReleaseDC, before the painter ends.
HDC CreateSurfaceDC(QPainter* painter, int width, int height);
