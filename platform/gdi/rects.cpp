// Rectangles and regions of pixels.
#include <algorithm>

#include "platform/gdi/canvas.h"

namespace pibo::gdi {

Rect Intersect(Rect a, Rect b) {
    const long long x0 = std::max(a.x, b.x);
    const long long y0 = std::max(a.y, b.y);
    const long long x1 = std::min<long long>(static_cast<long long>(a.x) + a.width,
                                             static_cast<long long>(b.x) + b.width);
    const long long y1 = std::min<long long>(static_cast<long long>(a.y) + a.height,
                                             static_cast<long long>(b.y) + b.height);
    if (a.Empty() || b.Empty() || x0 >= x1 || y0 >= y1)
        return {0, 0, 0, 0};
    return {static_cast<LONG>(x0), static_cast<LONG>(y0), static_cast<LONG>(x1 - x0),
            static_cast<LONG>(y1 - y0)};
}

Rect Bounds(const Rects& rects) {
    bool any = false;
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Rect& r : rects) {
        if (r.Empty())
            continue;
        const long long rx1 = static_cast<long long>(r.x) + r.width;
        const long long ry1 = static_cast<long long>(r.y) + r.height;
        x0 = any ? std::min<long long>(x0, r.x) : r.x;
        y0 = any ? std::min<long long>(y0, r.y) : r.y;
        x1 = any ? std::max(x1, rx1) : rx1;
        y1 = any ? std::max(y1, ry1) : ry1;
        any = true;
    }
    return {static_cast<LONG>(x0), static_cast<LONG>(y0), static_cast<LONG>(x1 - x0),
            static_cast<LONG>(y1 - y0)};
}

Rects Intersect(const Rects& rects, Rect r) {
    Rects out;
    for (const Rect& each : rects) {
        const Rect part = Intersect(each, r);
        if (!part.Empty())
            out.push_back(part);
    }
    return out;
}

} // namespace pibo::gdi
