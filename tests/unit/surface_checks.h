// Checks of what a test surface shows, for any surface with width(), height() and rgb(x, y) (the
// colour without alpha): the nearest-neighbour reference that stretched pictures are checked
// against, and what was painted outside a rectangle.
#pragma once

#include <cstdint>

#include "tests/support/bmp_fixtures.h"

namespace gdi_test {

// The colour every test surface starts as (with full alpha).
inline constexpr std::uint32_t kBackground = 0xFF123456;

// The colour of destination pixel (x, y) of a `dw` by `dh` rectangle showing the source
// rectangle (sx, sy, sw, sh) of the picture: the source pixel under the destination pixel's
// centre.
inline std::uint32_t Nearest(const bmp_fixtures::Picture& p, int sx, int sy, int sw, int sh, int dw,
                             int dh, int x, int y) {
    const int px = sx + static_cast<int>((2LL * x + 1) * sw / (2LL * dw));
    const int py = sy + static_cast<int>((2LL * y + 1) * sh / (2LL * dh));
    return ExpectedColor(p, px, py);
}

// Counts the pixels of the destination rectangle that differ from the reference.
template <class Surface>
long CountWrong(const Surface& s, const bmp_fixtures::Picture& p, int dx, int dy, int dw, int dh,
                int sx = 0, int sy = 0, int sw = -1, int sh = -1) {
    if (sw < 0)
        sw = p.width;
    if (sh < 0)
        sh = p.height;
    long wrong = 0;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            const int tx = dx + x;
            const int ty = dy + y;
            if (tx < 0 || ty < 0 || tx >= s.width() || ty >= s.height())
                continue;
            if (s.rgb(tx, ty) != Nearest(p, sx, sy, sw, sh, dw, dh, x, y))
                ++wrong;
        }
    return wrong;
}

// Pixels outside the rectangle that are not the background any more.
template <class Surface>
long CountTouchedOutside(const Surface& s, int dx, int dy, int dw, int dh) {
    long touched = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const bool inside = x >= dx && x < dx + dw && y >= dy && y < dy + dh;
            if (!inside && s.rgb(x, y) != (kBackground & 0xFFFFFF))
                ++touched;
        }
    return touched;
}

} // namespace gdi_test
