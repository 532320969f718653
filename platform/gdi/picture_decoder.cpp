#include "platform/gdi/picture_decoder.h"

#include <algorithm>

#include "platform/gdi/dib_limits.h"
#include "platform/gdi/large_memory.h"

namespace pibo::gdi {

namespace {

const PictureDecoder* g_decoder = nullptr;

} // namespace

bool WithinPictureLimits(PictureFormat format, LONG width, LONG height) {
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
        return false;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return pixels <= (format == PictureFormat::Jpeg ? kMaxJpegPixels : kMaxWholePicturePixels);
}

SIZE FitWithin(LONG width, LONG height, SIZE bound) {
    return SIZE{std::clamp<LONG>(width, 1, std::max<LONG>(bound.cx, 1)),
                std::clamp<LONG>(height, 1, std::max<LONG>(bound.cy, 1))};
}

void InstallPictureDecoder(const PictureDecoder* decoder) {
    g_decoder = decoder;
}

const PictureDecoder* InstalledPictureDecoder() {
    return g_decoder;
}

std::unique_ptr<DibSection> NewTrueColorDib(LONG width, LONG height) {
    if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide)
        return nullptr;
    const std::size_t stride = DibStride(width, 32);
    const std::size_t bytes = stride * static_cast<std::size_t>(height);
    if (bytes > kMaxPixelBytes)
        return nullptr;
    auto dib = std::make_unique<DibSection>();
    dib->bits = PixelMemory(AllocateLarge(bytes, false));
    if (!dib->bits)
        return nullptr;
    dib->stride = static_cast<LONG>(stride);
    BITMAPINFOHEADER& h = dib->header;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(bytes);
    return dib;
}

} // namespace pibo::gdi
