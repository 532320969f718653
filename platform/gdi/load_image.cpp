// LoadImageA for bitmaps: from a picture file (BMP, or a format the toolkit decodes), or from a
// module's bitmap resources, which are packed DIBs either in the module's own data or named
// "<number>.dib" in the module's bitmap folder.
#include <span>
#include <string>

#include "platform/gdi/bmp_reader.h"
#include "platform/gdi/dib_limits.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/picture_file.h"
#include "platform/gdi/read_file.h"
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

std::string ResourcePath(HINSTANCE hInst, LPCSTR name) {
    std::string path = hInst->bitmapFolder;
    if (IS_INTRESOURCE(name)) {
        path += std::to_string(reinterpret_cast<std::uintptr_t>(name));
    } else {
        // A named resource stays inside the folder.
        const std::string text = name;
        if (text.empty() || text.find('/') != std::string::npos)
            return {};
        path += text;
    }
    return path + ".dib";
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
    if (!hInst->bitmapFolder) {
        const std::span<const BYTE> bytes = BitmapInMemory(hInst, name);
        return bytes.empty() ? nullptr
                             : static_cast<HBITMAP>(pibo::gdi::ReadPackedDib(bytes).release());
    }
    pibo::gdi::FileBytes file;
    const std::string path = ResourcePath(hInst, name);
    if (path.empty() ||
        !pibo::gdi::ReadWholeFile(path.c_str(), pibo::gdi::kMaxBitmapFileBytes, file))
        return nullptr;
    return static_cast<HBITMAP>(pibo::gdi::ReadPackedDib(file.bytes()).release());
}
