#include "tests/support/bitmap_module.h"

#include <utility>

namespace test_support {

void BitmapModule::Add(UINT id, std::vector<BYTE> packedDib) {
    const std::vector<BYTE>& bytes = m_bytes.emplace_back(std::move(packedDib));
    m_bitmaps.push_back({id, bytes.data(), bytes.size()});
}

const ResourceModule* BitmapModule::get() {
    m_module.bitmaps = m_bitmaps.data();
    m_module.bitmapCount = m_bitmaps.size();
    return &m_module;
}

} // namespace test_support
