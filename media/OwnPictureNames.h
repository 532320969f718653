// The names an own picture for a letter or digit key may have, in the order they are tried: the
// key's character followed by one of these endings. The bitmap the program has always read comes
// first, then the formats of phones and browsers; each ending in small letters, then in capitals,
// as cameras write them. The first file that loads is shown.
#pragma once

#include "media/MediaFiles.h"

inline constexpr LPCSTR kOwnPictureExtensions[] = {
    kPictureExtension, ".BMP",  ".png",  ".PNG",  ".jpg", ".JPG",
    ".jpeg",           ".JPEG", ".webp", ".WEBP", ".gif", ".GIF",
};
