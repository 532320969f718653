// The built-in pictures, carried in the program's own data: one packed DIB per picture number,
// made at build time from res/pictures (see res/CMakeLists.txt).
#pragma once

#include "platform/win/resource_module.h"
#include "res/resource.h"

inline constexpr std::size_t kBuiltInPictureCount = IDB_LAST_FAMILY_LETTER - IDB_FIRST_LETTER + 1;

extern const BitmapResource g_builtInPictures[kBuiltInPictureCount];
