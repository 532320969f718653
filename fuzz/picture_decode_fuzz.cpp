// libFuzzer target: any bytes as an own picture in the formats of phones and browsers. The format
// is told from the content as a key press tells it, and the Qt layer's decoder (Qt's PNG, JPEG,
// GIF and WebP readers) decodes it for a small screen. Whatever it accepts must be a 32-bit
// bitmap within the screen's size whose every row can be read.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/gdi/dib_limits.h"
#include "platform/gdi/dib_pixels.h"
#include "platform/gdi/picture_decoder.h"
#include "platform/gdi/picture_format.h"
#include "platform/qt/gdi_picture_decoder.h"

namespace {

using namespace pibo::gdi;

// Small, so that an accepted picture costs the fuzzer little.
constexpr SIZE kBound{320, 240};

void Check(bool condition) {
    if (!condition)
        std::abort();
}

void Inspect(const DibSection& dib) {
    const BITMAPINFOHEADER& h = dib.header;
    Check(h.biBitCount == 32 && h.biCompression == BI_RGB && dib.colors.empty());
    Check(h.biWidth >= 1 && h.biWidth <= kBound.cx && h.biHeight >= 1 && h.biHeight <= kBound.cy);
    Check(static_cast<std::size_t>(dib.stride) == DibStride(h.biWidth, 32));
    Check(h.biSizeImage == static_cast<DWORD>(dib.stride) * static_cast<DWORD>(h.biHeight));
    DibPixels view;
    Check(DescribeDib(dib, view));
    std::vector<std::uint32_t> row(static_cast<std::size_t>(h.biWidth));
    std::uint32_t sum = 0;
    for (LONG y = 0; y < h.biHeight; ++y) {
        ConvertRow(view, y, 0, h.biWidth, row.data());
        sum += row.back();
    }
    volatile std::uint32_t sink = sum;
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const pibo::qt::GdiPictureDecoder decoder;
    const std::span<const BYTE> bytes(data, size);
    const PictureFormat format = SniffPictureFormat(bytes);
    if (format == PictureFormat::Unknown || format == PictureFormat::Bmp)
        return 0;
    if (auto dib = decoder.Decode(bytes, format, kBound))
        Inspect(*dib);
    return 0;
}
