// The graphics layer's picture decoder on Qt's image readers: PNG and GIF from Qt itself, JPEG
// from its libjpeg plug-in, WebP from the image-formats plug-ins.
#pragma once

#include "platform/gdi/picture_decoder.h"

namespace pibo::qt {

class GdiPictureDecoder : public pibo::gdi::PictureDecoder {
public:
    SIZE Bound() const override;
    std::unique_ptr<DibSection> Decode(std::span<const BYTE> data, pibo::gdi::PictureFormat format,
                                       SIZE bound) const override;
};

} // namespace pibo::qt
