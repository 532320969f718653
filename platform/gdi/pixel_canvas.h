// A canvas over 32-bit pixels in plain memory, painting only within its clip rectangles.
#pragma once

#include "platform/gdi/canvas.h"
#include "platform/gdi/toolkit.h"

namespace pibo::gdi {

class PixelCanvas : public Canvas {
public:
    PixelCanvas() = default;
    // Paints `buffer`, within `clip` (which lies within the buffer).
    void Reset(const PixelBuffer& buffer, Rects clip);

    Rect Visible() const override;
    bool Direct(Rect& area, PixelTarget& out) override;
    void DrawPixels(LONG x, LONG y, const std::uint32_t* pixels, LONG width, LONG rows,
                    LONG stride) override;
    void Fill(Rect r, std::uint32_t colour) override;
    int DrawText(Rect r, UINT format, std::string_view text) override;

private:
    std::uint32_t* Row(LONG y) const {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(m_buffer.bits) +
                                                y * m_buffer.bytesPerLine);
    }

    PixelBuffer m_buffer;
    Rects m_clip;
};

} // namespace pibo::gdi
