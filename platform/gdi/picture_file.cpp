#include "platform/gdi/picture_file.h"

#include <malloc.h>

#include "platform/gdi/bmp_reader.h"
#include "platform/gdi/dib_limits.h"
#include "platform/gdi/picture_decoder.h"
#include "platform/gdi/read_file.h"

namespace pibo::gdi {

PictureCache& KeptPictures() {
    static PictureCache cache;
    return cache;
}

std::unique_ptr<DibSection> LoadPictureFile(const char* path) {
    if (!path || !*path)
        return nullptr;
    const PictureDecoder* decoder = InstalledPictureDecoder();
    const SIZE bound = decoder ? decoder->Bound() : SIZE{0, 0};
    // A photo decoded before is shown from memory while its file stays as it was: one look at
    // the file's identity, no read.
    FileIdentity identity;
    if (decoder && IdentifyFile(path, identity)) {
        if (auto kept = KeptPictures().Find(path, identity, bound))
            return std::move(*kept);
    }

    FileBytes file;
    if (!ReadWholeFile(path, kMaxBitmapFileBytes, file, &identity))
        return nullptr;
    const PictureFormat format = SniffPictureFormat(file.bytes());
    if (format == PictureFormat::Bmp)
        return ReadBmpFile(file.bytes());
    if (format == PictureFormat::Unknown || !decoder)
        return nullptr;

    KeptPictures().MakeRoom(static_cast<std::size_t>(bound.cx) *
                            static_cast<std::size_t>(bound.cy) * 4);
    std::unique_ptr<DibSection> picture = decoder->Decode(file.bytes(), format, bound);
    file.clear();
    // Decoding a photo passes through blocks of many megabytes that the C library keeps once
    // freed; given back now, a folder of photos shown one after the other does not pile them up.
    ::malloc_trim(0);
    return KeptPictures().Keep(path, identity, bound, std::move(picture));
}

} // namespace pibo::gdi
