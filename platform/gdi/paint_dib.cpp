#include "platform/gdi/paint_dib.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/retained_surface.h"

namespace pibo::gdi {

namespace {

// Rows are scaled into a band and handed to the canvas a band at a time: the band stays in the
// cache.
constexpr LONG kBandRows = 32;

// Working memory reused from draw to draw, so that painting a picture allocates nothing once the
// buffers have grown to the window's size. Painting happens on the user-interface thread only.
struct Scratch {
    std::vector<std::uint32_t> sourceRow;
    std::vector<LONG> columns;
    std::vector<std::uint32_t> band;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

template <typename T> T* Sized(std::vector<T>& v, std::size_t n) {
    if (v.size() < n)
        v.resize(n);
    return v.data();
}

} // namespace

bool PaintDib(DeviceContext* dc, Rect dst, const DibPixels& pixels, Rect src) {
    if (!IsSurface(dc))
        return false;
    if (dst.width <= 0 || dst.height <= 0 || src.width <= 0 || src.height <= 0)
        return true;
    // A window's kept client area covered by the picture keeps it as a description.
    if (dc->retained && dc->retained->Record(pixels, dst, src))
        return true;
    Canvas* canvas = SurfaceCanvas(dc);
    if (!canvas)
        return false;

    // Only the destination pixels on the surface are computed.
    Rect area = canvas->Visible();
    PixelTarget direct;
    const bool inPlace = canvas->Direct(area, direct);
    if (area.Empty())
        return true;
    const long long x0 = std::max<long long>(dst.x, area.x);
    const long long y0 = std::max<long long>(dst.y, area.y);
    const long long x1 = std::min<long long>(static_cast<long long>(dst.x) + dst.width,
                                             static_cast<long long>(area.x) + area.width);
    const long long y1 = std::min<long long>(static_cast<long long>(dst.y) + dst.height,
                                             static_cast<long long>(area.y) + area.height);
    if (x0 >= x1 || y0 >= y1)
        return true;
    const auto width = static_cast<LONG>(x1 - x0);

    Scratch& s = TheScratch();
    std::uint32_t* sourceRow = Sized(s.sourceRow, static_cast<std::size_t>(src.width));
    LONG* columns = Sized(s.columns, static_cast<std::size_t>(width));
    for (LONG i = 0; i < width; ++i)
        columns[i] = SourceIndex(x0 - dst.x + i, dst.width, src.width);

    // Each destination pixel is written once: a row is made from its source row (converted once
    // for all the rows that show it), or copied from the row above when both show the same one.
    // A picture as wide as its destination (a photo decoded at the screen's size) is converted
    // straight into the destination row.
    const bool sameWidth = dst.width == src.width;
    LONG convertedRow = -1;
    auto writeRow = [&](std::uint32_t* out, const std::uint32_t* above, LONG aboveSourceRow,
                        LONG sy) {
        if (above && sy == aboveSourceRow) {
            std::memcpy(out, above, static_cast<std::size_t>(width) * 4);
            return;
        }
        if (sameWidth) {
            ConvertRow(pixels, sy, src.x + static_cast<LONG>(x0 - dst.x), width, out);
            return;
        }
        if (sy != convertedRow) {
            ConvertRow(pixels, sy, src.x, src.width, sourceRow);
            convertedRow = sy;
        }
        for (LONG i = 0; i < width; ++i)
            out[i] = sourceRow[columns[i]];
    };

    if (inPlace) {
        const std::uint32_t* above = nullptr;
        LONG aboveSourceRow = -1;
        for (long long y = y0; y < y1; ++y) {
            auto* out = reinterpret_cast<std::uint32_t*>(direct.bits +
                                                         (y + direct.dy) * direct.bytesPerLine) +
                        (x0 + direct.dx);
            const LONG sy = src.y + SourceIndex(y - dst.y, dst.height, src.height);
            writeRow(out, above, aboveSourceRow, sy);
            above = out;
            aboveSourceRow = sy;
        }
        return true;
    }

    std::uint32_t* band = Sized(s.band, static_cast<std::size_t>(width) * kBandRows);

    for (long long bandTop = y0; bandTop < y1; bandTop += kBandRows) {
        const auto rows = static_cast<LONG>(std::min<long long>(kBandRows, y1 - bandTop));
        LONG aboveSourceRow = -1;
        for (LONG r = 0; r < rows; ++r) {
            std::uint32_t* out = band + static_cast<std::size_t>(r) * width;
            const LONG sy = src.y + SourceIndex(bandTop + r - dst.y, dst.height, src.height);
            writeRow(out, r > 0 ? out - width : nullptr, aboveSourceRow, sy);
            aboveSourceRow = sy;
        }
        canvas->DrawPixels(static_cast<LONG>(x0), static_cast<LONG>(bandTop), band, width, rows,
                           width);
    }
    return true;
}

} // namespace pibo::gdi
