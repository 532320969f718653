// Which kind of picture a file holds, told by its first bytes and never by its name: a photo
// named ".jpg" that is a PNG is read as the PNG it is.
#pragma once

#include <span>

#include "platform/win/types.h"

namespace pibo::gdi {

enum class PictureFormat { Unknown, Bmp, Png, Jpeg, Gif, WebP };

PictureFormat SniffPictureFormat(std::span<const BYTE> data);

} // namespace pibo::gdi
