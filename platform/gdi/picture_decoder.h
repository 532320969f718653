// What the graphics layer asks the window toolkit for and does not do itself: decoding the
// compressed picture formats of phones and browsers (PNG, JPEG, WebP, GIF). The toolkit's layer
// installs a decoder at start-up; without one, only bitmap files load.
#pragma once

#include <memory>
#include <span>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/picture_format.h"

namespace pibo::gdi {

// A picture is refused from its header, before anything is decoded, when it claims more than
// this: a few bytes that claim a huge picture must not make a key press allocate and clear
// gigabytes. A JPEG is decoded at reduced size straight away, so it may claim more than the
// others, which are decoded whole and then reduced: 64 megapixels cover a phone's largest photo
// mode but one, and a whole 32-megapixel picture takes 128 MiB.
inline constexpr LONG kMaxPictureSide = 16384;
inline constexpr std::size_t kMaxJpegPixels = std::size_t{1} << 26;
inline constexpr std::size_t kMaxWholePicturePixels = std::size_t{1} << 25;
// The most a decoder may allocate for one picture's pixels.
inline constexpr std::size_t kMaxDecodeBytes = kMaxWholePicturePixels * 4;

// Whether a picture of this format and declared size may be decoded.
bool WithinPictureLimits(PictureFormat format, LONG width, LONG height);

// The size a `width` by `height` picture is decoded at: each side reduced to the bound's where it
// is longer, never enlarged, at least 1. Every picture is stretched over the whole window, whose
// shape is the screen's: a photo reduced to the screen's shape shows exactly as the stretched
// photo would, and painting it is a plain copy.
SIZE FitWithin(LONG width, LONG height, SIZE bound);

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    // The size pictures are decoded at most: the screen's, which the window fills.
    virtual SIZE Bound() const = 0;
    // `data` holds a picture of `format` (PNG, JPEG, WebP or GIF). Gives a 32-bit bottom-up DIB
    // section of size FitWithin(its upright size, bound), turned upright by its orientation tag,
    // transparent parts on white, the first frame of an animation; null when the data cannot be
    // read or claim more than the limits above.
    virtual std::unique_ptr<DibSection> Decode(std::span<const BYTE> data, PictureFormat format,
                                               SIZE bound) const = 0;
};

// The toolkit's decoder; null to remove it. The object must outlive its use.
void InstallPictureDecoder(const PictureDecoder* decoder);
const PictureDecoder* InstalledPictureDecoder();

// A 32-bit bottom-up DIB section of the given size with uncleared pixels, for a decoder to fill;
// null when the size is not within the limits or there is no memory.
std::unique_ptr<DibSection> NewTrueColorDib(LONG width, LONG height);

} // namespace pibo::gdi
