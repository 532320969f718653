// Device contexts: the screen's, memory contexts and surface contexts over a canvas.
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"

namespace pibo::gdi {

HDC CreateCanvasDC(std::unique_ptr<Canvas> canvas) {
    if (!canvas)
        return nullptr;
    auto* dc = new DeviceContext(DeviceContext::Kind::Surface);
    dc->canvas = canvas.get();
    dc->ownedCanvas = std::move(canvas);
    return dc;
}

HDC CreateRetainedDC(RetainedSurface& surface) {
    auto* dc = new DeviceContext(DeviceContext::Kind::Surface);
    dc->retained = &surface;
    return dc;
}

} // namespace pibo::gdi

HDC GetWindowDC(HWND hWnd) {
    // Only the whole screen's context is asked for; it serves to make palettes and memory contexts.
    if (hWnd)
        return nullptr;
    return new DeviceContext(DeviceContext::Kind::Screen);
}

int ReleaseDC(HWND, HDC hDC) {
    if (!hDC || hDC->kind == DeviceContext::Kind::Memory)
        return 0;
    delete hDC;
    return 1;
}

HDC CreateCompatibleDC(HDC) {
    return new DeviceContext(DeviceContext::Kind::Memory);
}

BOOL DeleteDC(HDC hdc) {
    if (!hdc)
        return FALSE;
    delete hdc;
    return TRUE;
}

int SetStretchBltMode(HDC hdc, int mode) {
    // BLACKONWHITE, WHITEONBLACK, COLORONCOLOR and HALFTONE (1 to 4).
    if (!hdc || mode < 1 || mode > 4)
        return 0;
    const int previous = hdc->stretchMode;
    hdc->stretchMode = mode;
    return previous;
}

int GetStretchBltMode(HDC hdc) {
    return hdc ? hdc->stretchMode : 0;
}
