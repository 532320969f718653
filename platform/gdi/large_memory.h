// Memory for pixels and file contents. Large blocks are aligned to 2 MiB and offered to the kernel
// for huge pages: the first touch of a large fresh block page by page costs far more than writing
// it (picture_bench's LoadFromFile/4000/3000 against plain malloc; bench/README.md).
#pragma once

#include <cstddef>

#include "platform/win/types.h"

namespace pibo::gdi {

// A block of `bytes` bytes, cleared when `cleared`; null when there is no memory. Freed with
// std::free.
BYTE* AllocateLarge(std::size_t bytes, bool cleared);

} // namespace pibo::gdi
