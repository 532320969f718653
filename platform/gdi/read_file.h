// Reads a whole file of bounded size: only regular files, never more than `maxBytes`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/gdi/gdi_objects.h"

namespace pibo::gdi {

// A file's bytes, in memory that is not cleared first: large pictures load without touching their
// memory twice.
class FileBytes {
public:
    std::span<const BYTE> bytes() const { return {data_.get(), size_}; }
    // Room for at least `size` bytes, keeping the first `keep`.
    BYTE* reserve(std::size_t size, std::size_t keep);
    void setSize(std::size_t size) { size_ = size; }
    void clear();

private:
    PixelMemory data_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

// What tells one version of a file from another: a file replaced, rewritten or touched differs.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// False for a missing or unreadable path, a directory, a device or pipe, and a file larger than
// `maxBytes`. `identity`, when given, gets the identity of the file read.
bool ReadWholeFile(const char* path, std::size_t maxBytes, FileBytes& out,
                   FileIdentity* identity = nullptr);
// The identity of the regular file at `path`; false when there is none.
bool IdentifyFile(const char* path, FileIdentity& identity);

} // namespace pibo::gdi
