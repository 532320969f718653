// Writes a whole file or nothing: the bytes go into a temporary file in the target's folder,
// which is flushed to the disk and then renamed over the target. A write cut short (a full disk,
// a crash, the power) leaves the old file as it was and no temporary file behind.
#pragma once

#include <cstddef>
#include <string>

namespace pibo::sound {

// 0 on success, else the errno of the step that failed. Without `flush` the file is not forced
// to the disk before the rename (the caller flushes many at once).
int WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                        bool flush = true);

} // namespace pibo::sound
