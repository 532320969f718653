// LoadImageA for bitmaps: from a picture file (BMP, or a format the toolkit decodes), or from a
// module's bitmap resources, which are packed DIBs in the module's own data.
#include <span>

#include "platform/gdi/bmp_reader.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/picture_file.h"
#include "platform/win/resource_module.h"

namespace {

// The module's bitmap `name` in memory: numbered resources only.
std::span<const BYTE> BitmapInMemory(HINSTANCE hInst, LPCSTR name) {
    if (!IS_INTRESOURCE(name))
        return {};
    const auto id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    for (std::size_t i = 0; i < hInst->bitmapCount; ++i) {
        if (hInst->bitmaps[i].id == id)
            return {hInst->bitmaps[i].bytes, hInst->bitmaps[i].size};
    }
    return {};
}

} // namespace

HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    // Bitmaps only, at their own size.
    if (type != IMAGE_BITMAP || !name || cx != 0 || cy != 0)
        return nullptr;
    if (fuLoad & LR_LOADFROMFILE) {
        if (IS_INTRESOURCE(name))
            return nullptr;
        return static_cast<HBITMAP>(pibo::gdi::LoadPictureFile(name).release());
    }
    if (!hInst)
        return nullptr;
    const std::span<const BYTE> bytes = BitmapInMemory(hInst, name);
    return bytes.empty() ? nullptr
                         : static_cast<HBITMAP>(pibo::gdi::ReadPackedDib(bytes).release());
}
