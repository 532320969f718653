// A resource module that holds only bitmaps, given by number as packed DIBs (header, colour
// table, pixels): resources for tests besides the program's own module.
#pragma once

#include <deque>
#include <vector>

#include "platform/win/resource_module.h"

namespace test_support {

class BitmapModule {
public:
    void Add(UINT id, std::vector<BYTE> packedDib);
    // Valid until the next Add.
    const ResourceModule* get();

private:
    std::deque<std::vector<BYTE>> m_bytes; // stay where they are as more come
    std::vector<BitmapResource> m_bitmaps;
    ResourceModule m_module{};
};

} // namespace test_support
