// The object behind an HDC. A device context is the screen (no surface: palettes and memory
// contexts are made for it), a memory context (a bitmap selected into it, the source of bit-block
// transfers) or a surface context that paints on a canvas: one of the toolkit's surfaces, or a
// window's kept client area.
#pragma once

#include <memory>

#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi_objects.h"

namespace pibo::gdi {
class RetainedSurface;
}

struct DeviceContext {
    enum class Kind { Screen, Memory, Surface };

    explicit DeviceContext(Kind k);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    const Kind kind;
    pibo::gdi::Canvas* canvas = nullptr;            // surface contexts only
    std::unique_ptr<pibo::gdi::Canvas> ownedCanvas; // the canvas, when the context made it
    // A surface context of a window's kept client area paints there instead; its canvas is
    // SurfaceCanvas's to give.
    pibo::gdi::RetainedSurface* retained = nullptr;

    Palette* palette = nullptr;   // selected palette, never null (the default palette at first)
    DibSection* bitmap = nullptr; // selected bitmap, never null (a stock 1x1 bitmap at first)
    int stretchMode = BLACKONWHITE;
};

namespace pibo::gdi {

Palette* DefaultPalette();
DibSection* StockBitmap();

// What drawing on a surface context paints on: its canvas, or that of its kept client area,
// whose pixels are then made. Null for other contexts.
Canvas* SurfaceCanvas(DeviceContext* dc);
// True for a context that paints on a surface.
bool IsSurface(const DeviceContext* dc);

} // namespace pibo::gdi
