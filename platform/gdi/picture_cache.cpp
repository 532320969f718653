#include "platform/gdi/picture_cache.h"

#include <cstring>

#include "platform/gdi/large_memory.h"

namespace pibo::gdi {

namespace {

std::size_t PixelBytes(const DibSection* dib) {
    return dib ? static_cast<std::size_t>(dib->stride) *
                     static_cast<std::size_t>(dib->header.biHeight)
               : 0;
}

} // namespace

std::unique_ptr<DibSection> CopyTrueColorDib(const DibSection& dib) {
    auto copy = std::make_unique<DibSection>();
    copy->header = dib.header;
    std::memcpy(copy->masks, dib.masks, sizeof dib.masks);
    copy->colors = dib.colors;
    copy->stride = dib.stride;
    const std::size_t bytes = PixelBytes(&dib);
    copy->bits = PixelMemory(AllocateLarge(bytes, false));
    if (!copy->bits)
        return nullptr;
    std::memcpy(copy->bits.get(), dib.bits.get(), bytes);
    return copy;
}

std::optional<std::unique_ptr<DibSection>>
PictureCache::Find(const std::string& path, const FileIdentity& identity, SIZE bound) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->path != path)
            continue;
        if (it->identity != identity || it->bound.cx != bound.cx || it->bound.cy != bound.cy) {
            // An older version, or one made for another screen: it is never shown again.
            Drop(it);
            return std::nullopt;
        }
        entries_.splice(entries_.begin(), entries_, it);
        if (!it->picture)
            return std::unique_ptr<DibSection>();
        return CopyTrueColorDib(*it->picture);
    }
    return std::nullopt;
}

void PictureCache::Keep(const std::string& path, const FileIdentity& identity, SIZE bound,
                        std::unique_ptr<DibSection> picture) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->path == path) {
            Drop(it);
            break;
        }
    }
    const std::size_t bytes = PixelBytes(picture.get());
    if (bytes > maxBytes_ || maxEntries_ == 0)
        return;
    while (!entries_.empty() && (bytes_ + bytes > maxBytes_ || entries_.size() + 1 > maxEntries_))
        Drop(std::prev(entries_.end()));
    entries_.push_front(Entry{path, identity, bound, std::move(picture), bytes});
    bytes_ += bytes;
}

void PictureCache::Clear() {
    entries_.clear();
    bytes_ = 0;
}

void PictureCache::Drop(std::list<Entry>::iterator it) {
    bytes_ -= it->bytes;
    entries_.erase(it);
}

} // namespace pibo::gdi
