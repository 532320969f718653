// Photos decoded for the screen, kept until their file changes: decoding a phone's JPEG takes far
// longer than a key may, showing a kept one a copy. Refusals are kept too, so that a broken or
// hostile file costs one decoding attempt, not one per key press. Memory is bounded: the pictures
// used longest ago go first.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/read_file.h"

namespace pibo::gdi {

// Bytes of pixels kept at most: six pictures the size of a 1280 by 1024 screen, two of a
// 1920 by 1080 one.
inline constexpr std::size_t kPictureCacheBytes = std::size_t{32} << 20;
// Entries kept at most, refusals included.
inline constexpr std::size_t kPictureCacheEntries = 64;

class PictureCache {
public:
    explicit PictureCache(std::size_t maxBytes = kPictureCacheBytes,
                          std::size_t maxEntries = kPictureCacheEntries)
        : maxBytes_(maxBytes), maxEntries_(maxEntries) {}

    // Nothing when this version of the file at this bound is not kept; else a copy of the
    // picture, or null for a kept refusal (and for a copy there was no memory for).
    std::optional<std::unique_ptr<DibSection>> Find(const std::string& path,
                                                    const FileIdentity& identity, SIZE bound);
    // Keeps `picture` (null: a refusal) for this version of the file, in place of any other
    // version of it. A picture larger than the whole budget is not kept.
    void Keep(const std::string& path, const FileIdentity& identity, SIZE bound,
              std::unique_ptr<DibSection> picture);
    void Clear();
    std::size_t Bytes() const { return bytes_; }

private:
    struct Entry {
        std::string path;
        FileIdentity identity;
        SIZE bound;
        std::unique_ptr<DibSection> picture;
        std::size_t bytes;
    };
    void Drop(std::list<Entry>::iterator it);

    std::size_t maxBytes_;
    std::size_t maxEntries_;
    std::size_t bytes_ = 0;
    std::list<Entry> entries_; // most recently used first
};

// An independent copy of a 32-bit or 24-bit DIB section; null when there is no memory.
std::unique_ptr<DibSection> CopyTrueColorDib(const DibSection& dib);

} // namespace pibo::gdi
