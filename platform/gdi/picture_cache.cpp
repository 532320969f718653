#include "platform/gdi/picture_cache.h"

#include <cstring>

namespace pibo::gdi {

std::unique_ptr<DibSection> PictureCache::Shown(const Entry& entry) {
    if (!entry.pixels)
        return nullptr;
    auto dib = std::make_unique<DibSection>();
    dib->header = entry.shape->header;
    std::memcpy(dib->masks, entry.shape->masks, sizeof dib->masks);
    dib->colors = entry.shape->colors;
    dib->stride = entry.shape->stride;
    dib->bits = PixelMemory(entry.pixels.get(), PixelMemoryDeleter{entry.pixels});
    return dib;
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
        return Shown(*it);
    }
    return std::nullopt;
}

std::unique_ptr<DibSection> PictureCache::Keep(const std::string& path,
                                               const FileIdentity& identity, SIZE bound,
                                               std::unique_ptr<DibSection> picture) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->path == path) {
            Drop(it);
            break;
        }
    }
    const std::size_t bytes = picture ? static_cast<std::size_t>(picture->stride) *
                                            static_cast<std::size_t>(picture->header.biHeight)
                                      : 0;
    if (bytes > maxBytes_ || maxEntries_ == 0 || (picture && !picture->bits))
        return picture;
    MakeRoom(bytes);
    while (!entries_.empty() && entries_.size() + 1 > maxEntries_)
        Drop(std::prev(entries_.end()));
    Entry entry{path, identity, bound, std::move(picture), nullptr, bytes};
    if (entry.shape) {
        // The block passes to shared ownership with the deleter it came with.
        PixelMemory& bits = entry.shape->bits;
        PixelMemoryDeleter deleter = bits.get_deleter();
        BYTE* block = bits.release();
        entry.pixels = deleter.shared ? deleter.shared
                                      : std::shared_ptr<BYTE>(block, [](BYTE* p) { std::free(p); });
    }
    entries_.push_front(std::move(entry));
    bytes_ += bytes;
    return Shown(entries_.front());
}

std::shared_ptr<BYTE> PictureCache::SharedPixels(const void* bits) const {
    for (const Entry& entry : entries_)
        if (entry.pixels && entry.pixels.get() == bits)
            return entry.pixels;
    return nullptr;
}

void PictureCache::MakeRoom(std::size_t bytes) {
    while (!entries_.empty() && bytes_ + bytes > maxBytes_)
        Drop(std::prev(entries_.end()));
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
