// What tests observe of the graphics layer, through its seam: palette selections, DrawDib draws,
// how many bitmaps and palettes live, and one-shot failures of the operations that may fail on a
// real system that runs out. Installed for the recorder's lifetime.
#pragma once

#include <map>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_seam.h"

namespace gdi_test {

struct PaletteSelection {
    HPALETTE palette;
    BOOL background; // selected as a background palette
};

class GdiRecorder : public pibo::gdi::GdiSeam {
public:
    GdiRecorder() {
        // The stock objects are made on first use: made now, a count taken before and after
        // some work differs by what that work left.
        pibo::gdi::DefaultPalette();
        pibo::gdi::StockBitmap();
        m_previous = pibo::gdi::InstallGdiSeam(this);
    }
    ~GdiRecorder() override { pibo::gdi::InstallGdiSeam(m_previous); }
    GdiRecorder(const GdiRecorder&) = delete;
    GdiRecorder& operator=(const GdiRecorder&) = delete;

    // Makes the next call of `call` fail.
    void FailNext(pibo::gdi::GdiCall call) { m_failNext |= Bit(call); }

    // The palette selections made on a device context, oldest first (the latest eight at most).
    std::vector<PaletteSelection> PaletteSelections(HDC hdc) const {
        const auto it = m_selections.find(hdc);
        return it == m_selections.end() ? std::vector<PaletteSelection>{} : it->second;
    }
    // Whether the palette now selected into the context was selected as a background palette
    // (a context starts with the default palette in the background).
    BOOL IsBackgroundPalette(HDC hdc) const {
        const auto it = m_selections.find(hdc);
        return it == m_selections.end() || it->second.back().background ? TRUE : FALSE;
    }
    // The flags of the latest DrawDibDraw on a DrawDib handle, and how many draws it made.
    UINT DrawDibLastFlags(HDRAWDIB hdd) const {
        const auto it = m_draws.find(hdd);
        return it == m_draws.end() ? 0 : it->second.lastFlags;
    }
    int DrawDibDrawCount(HDRAWDIB hdd) const {
        const auto it = m_draws.find(hdd);
        return it == m_draws.end() ? 0 : it->second.count;
    }
    // Bitmaps and palettes made less those freed since the recorder was installed.
    int LiveBitmapCount() const { return m_live[0]; }
    int LivePaletteCount() const { return m_live[1]; }

    bool Fails(pibo::gdi::GdiCall call) override {
        const bool fail = (m_failNext & Bit(call)) != 0;
        m_failNext &= ~Bit(call);
        return fail;
    }
    void ObjectMade(GdiObject::Kind kind) override { ++m_live[Index(kind)]; }
    void ObjectFreed(GdiObject::Kind kind) override { --m_live[Index(kind)]; }
    void PaletteSelected(HDC hdc, HPALETTE palette, BOOL background) override {
        std::vector<PaletteSelection>& log = m_selections[hdc];
        if (log.size() == 8)
            log.erase(log.begin());
        log.push_back({palette, background});
    }
    void ContextFreed(HDC hdc) override { m_selections.erase(hdc); }
    void DrawDibDrawn(HDRAWDIB hdd, UINT flags) override {
        Draws& d = m_draws[hdd];
        d.lastFlags = flags;
        ++d.count;
    }
    void DrawDibClosed(HDRAWDIB hdd) override { m_draws.erase(hdd); }

private:
    struct Draws {
        UINT lastFlags = 0;
        int count = 0;
    };
    static unsigned Bit(pibo::gdi::GdiCall call) { return 1u << static_cast<unsigned>(call); }
    static int Index(GdiObject::Kind kind) { return kind == GdiObject::Kind::Bitmap ? 0 : 1; }

    pibo::gdi::GdiSeam* m_previous = nullptr;
    unsigned m_failNext = 0;
    std::map<HDC, std::vector<PaletteSelection>> m_selections;
    std::map<HDRAWDIB, Draws> m_draws;
    int m_live[2] = {0, 0};
};

// The entries of a palette.
inline std::vector<PALETTEENTRY> PaletteEntries(HPALETTE hPal) {
    return hPal ? hPal->entries : std::vector<PALETTEENTRY>{};
}

} // namespace gdi_test
