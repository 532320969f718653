// The largest bitmap the graphics layer takes: a picture over these limits is refused before any
// of its pixels are allocated.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

namespace pibo::gdi {

inline constexpr LONG kMaxBitmapSide = 16384;
inline constexpr std::size_t kMaxPixelBytes = std::size_t{256} << 20;
// A bitmap file is its pixels plus headers and a colour table; anything larger is not read.
inline constexpr std::size_t kMaxBitmapFileBytes = kMaxPixelBytes + (std::size_t{64} << 10);
inline constexpr UINT kMaxColors = 256;
// An RLE picture whose compressed data could not set every pixel (two bytes set 255 at most) keeps
// index 0 wherever nothing was set. Above this size such a picture is refused before its pixels are
// allocated: a few bytes declaring a huge picture must not make every load clear hundreds of
// megabytes. 16 MiB holds a 4096 by 4096 picture at 8 bits, larger than any screen it is shown on.
inline constexpr std::size_t kMaxSparseRlePixelBytes = std::size_t{16} << 20;
// The most pixels one pair of RLE bytes sets.
inline constexpr std::size_t kMaxRlePixelsPerPair = 255;

// Bytes per row of a bitmap `width` pixels wide at `bitCount` bits, padded to 4 bytes.
constexpr std::size_t DibStride(LONG width, WORD bitCount) {
    return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}

} // namespace pibo::gdi
