#include "platform/gdi/picture_format.h"

#include <algorithm>
#include <string_view>

namespace pibo::gdi {

namespace {

bool StartsWith(std::span<const BYTE> data, std::size_t at, std::string_view magic) {
    return data.size() >= at + magic.size() &&
           std::equal(magic.begin(), magic.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char m, BYTE b) { return static_cast<BYTE>(m) == b; });
}

} // namespace

PictureFormat SniffPictureFormat(std::span<const BYTE> data) {
    using namespace std::string_view_literals;
    if (StartsWith(data, 0, "BM"sv))
        return PictureFormat::Bmp;
    if (StartsWith(data, 0, "\x89PNG\r\n\x1A\n"sv))
        return PictureFormat::Png;
    if (StartsWith(data, 0, "\xFF\xD8\xFF"sv))
        return PictureFormat::Jpeg;
    if (StartsWith(data, 0, "GIF87a"sv) || StartsWith(data, 0, "GIF89a"sv))
        return PictureFormat::Gif;
    if (StartsWith(data, 0, "RIFF"sv) && StartsWith(data, 8, "WEBP"sv))
        return PictureFormat::WebP;
    return PictureFormat::Unknown;
}

} // namespace pibo::gdi
