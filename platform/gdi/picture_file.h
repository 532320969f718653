// A picture file as LoadImageA reads it: a bitmap file by the bitmap reader, a PNG, JPEG, WebP or
// GIF file by the toolkit's decoder at the screen's size, told apart by their first bytes.
#pragma once

#include <memory>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/picture_cache.h"

namespace pibo::gdi {

// Null for a missing, unreadable, unknown, broken or oversized file.
std::unique_ptr<DibSection> LoadPictureFile(const char* path);

// The decoded photos kept for LoadPictureFile.
PictureCache& KeptPictures();

} // namespace pibo::gdi
