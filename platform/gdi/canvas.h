// What a device context paints on: rectangles of 32-bit pixels (0xFFRRGGBB). A canvas is plain
// memory (pixel_canvas.h) or a surface of the window toolkit, which the toolkit's layer implements.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace pibo::gdi {

struct Rect {
    LONG x;
    LONG y;
    LONG width;
    LONG height;

    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The part two rectangles share; empty (zero sized) when they share none.
Rect Intersect(Rect a, Rect b);

// A region as rectangles that do not overlap.
using Rects = std::vector<Rect>;
// The smallest rectangle holding every one of `rects`.
Rect Bounds(const Rects& rects);
// The part of `rects` within `r`.
Rects Intersect(const Rects& rects, Rect r);

// Pixels a painting may write in place: the 32-bit pixel of canvas point (x, y) is at
// bits + (y + dy) * bytesPerLine + (x + dx) * 4.
struct PixelTarget {
    std::uint8_t* bits = nullptr;
    std::ptrdiff_t bytesPerLine = 0;
    int dx = 0;
    int dy = 0;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // The part of the canvas that can show anything, in its coordinates; empty when none.
    virtual Rect Visible() const = 0;
    // Pixels within `area` that may be written in place, and the part of `area` they cover; false
    // when the canvas has none to give (then DrawPixels paints).
    virtual bool Direct(Rect& area, PixelTarget& out) = 0;
    // Paints `rows` rows of `width` pixels at (x, y), row after row `stride` pixels apart,
    // replacing what was there.
    virtual void DrawPixels(LONG x, LONG y, const std::uint32_t* pixels, LONG width, LONG rows,
                            LONG stride) = 0;
    // Fills `r` with the colour 0xFFRRGGBB.
    virtual void Fill(Rect r, std::uint32_t colour) = 0;
    // Draws text in the system's font and window-text colour laid out in `r` by DrawTextA's
    // format flags; the height of the text drawn, 0 when nothing can draw text.
    virtual int DrawText(Rect r, UINT format, std::string_view text) = 0;
};

} // namespace pibo::gdi
