// The bytes of a built-in picture as the program carries them, for tests that check its pixels.
#pragma once

#include <span>

#include "res/pictures.h"

namespace test_support {

// Empty for a number without a picture.
inline std::span<const BYTE> BuiltInPictureBytes(UINT number) {
    for (const BitmapResource& picture : g_builtInPictures) {
        if (picture.id == number)
            return {picture.bytes, picture.size};
    }
    return {};
}

} // namespace test_support
