// Photos decoded for the screen, kept until their file changes: decoding a phone's JPEG takes far
// longer than a key may. A bitmap shown from a kept photo shares its pixels, so showing one
// copies nothing. Refusals are kept too, so that a broken or hostile file costs one decoding
// attempt, not one per key press. Memory is bounded: the photos used longest ago go first.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/read_file.h"

namespace pibo::gdi {

// Bytes of pixels kept at most: three photos decoded for a 1280 by 1024 screen, two for a 1920 by
// 1080 one. It is the few keys pressed again and again that a child notices; a folder of photos
// shown one after the other must stay within the program's memory budget.
inline constexpr std::size_t kPictureCacheBytes = std::size_t{16} << 20;
// Entries kept at most, refusals included.
inline constexpr std::size_t kPictureCacheEntries = 64;

class PictureCache {
public:
    explicit PictureCache(std::size_t maxBytes = kPictureCacheBytes,
                          std::size_t maxEntries = kPictureCacheEntries)
        : maxBytes_(maxBytes), maxEntries_(maxEntries) {}

    // Nothing when this version of the file at this bound is not kept; else a bitmap sharing the
    // kept picture's pixels, or null for a kept refusal.
    std::optional<std::unique_ptr<DibSection>> Find(const std::string& path,
                                                    const FileIdentity& identity, SIZE bound);
    // Keeps `picture` (null: a refusal) for this version of the file, in place of any other
    // version of it, and gives the bitmap to show: one sharing the kept pixels, or `picture`
    // itself when it is larger than the whole budget and is not kept.
    std::unique_ptr<DibSection> Keep(const std::string& path, const FileIdentity& identity,
                                     SIZE bound, std::unique_ptr<DibSection> picture);
    // Lets the pictures used longest ago go until `bytes` more fit: called before a decoding, so
    // that the memory a photo passes through while it is decoded is not added to a full budget.
    void MakeRoom(std::size_t bytes);
    void Clear();
    std::size_t Bytes() const { return bytes_; }
    // The kept block whose pixels start at `bits`; null when none does.
    std::shared_ptr<BYTE> SharedPixels(const void* bits) const;

private:
    struct Entry {
        std::string path;
        FileIdentity identity;
        SIZE bound;
        std::unique_ptr<DibSection> shape; // header, masks, colours; no pixels
        std::shared_ptr<BYTE> pixels;      // null for a refusal
        std::size_t bytes;
    };
    void Drop(std::list<Entry>::iterator it);
    static std::unique_ptr<DibSection> Shown(const Entry& entry);

    std::size_t maxBytes_;
    std::size_t maxEntries_;
    std::size_t bytes_ = 0;
    std::list<Entry> entries_; // most recently used first
};

} // namespace pibo::gdi
