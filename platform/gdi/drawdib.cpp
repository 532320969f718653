// DrawDib: paints a bitmap given by header, colour table and pixels. Surfaces are true colour, so
// the palette flags change nothing painted.
#include "platform/gdi/drawdib.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawdib_context.h"
#include "platform/gdi/gdi_seam.h"
#include "platform/gdi/paint_dib.h"
#include "platform/gdi/picture_file.h"

HDRAWDIB DrawDibOpen() {
    if (pibo::gdi::SeamFails(pibo::gdi::GdiCall::DrawDibOpen))
        return nullptr;
    return new DrawDibContext;
}

BOOL DrawDibClose(HDRAWDIB hdd) {
    if (!hdd)
        return FALSE;
    if (pibo::gdi::GdiSeam* seam = pibo::gdi::InstalledGdiSeam())
        seam->DrawDibClosed(hdd);
    delete hdd;
    return TRUE;
}

BOOL DrawDibDraw(HDRAWDIB hdd, HDC hdc, int xDst, int yDst, int dxDst, int dyDst,
                 BITMAPINFOHEADER* lpbi, LPVOID lpBits, int xSrc, int ySrc, int dxSrc, int dySrc,
                 UINT wFlags) {
    using namespace pibo::gdi;
    if (!hdd || !pibo::gdi::IsSurface(hdc))
        return FALSE;
    if (GdiSeam* seam = InstalledGdiSeam())
        seam->DrawDibDrawn(hdd, wFlags);
    if (SeamFails(GdiCall::DrawDibDraw))
        return FALSE;
    DibPixels pixels;
    if (!DescribeDib(lpbi, lpBits, pixels))
        return FALSE;
    pixels.shared = KeptPictures().SharedPixels(lpBits);
    // -1 stands for the image's own width or height, in the source as in the destination.
    const LONG srcWidth = dxSrc == -1 ? pixels.width : dxSrc;
    const LONG srcHeight = dySrc == -1 ? pixels.height : dySrc;
    const LONG dstWidth = dxDst == -1 ? pixels.width : dxDst;
    const LONG dstHeight = dyDst == -1 ? pixels.height : dyDst;
    if (xSrc < 0 || ySrc < 0 || srcWidth < 0 || srcHeight < 0 || dstWidth < 0 || dstHeight < 0 ||
        srcWidth > pixels.width - xSrc || srcHeight > pixels.height - ySrc)
        return FALSE;
    return PaintDib(hdc, {xDst, yDst, dstWidth, dstHeight}, pixels,
                    {xSrc, ySrc, srcWidth, srcHeight})
               ? TRUE
               : FALSE;
}
