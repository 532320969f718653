#include "platform/gdi/pixel_canvas.h"

#include <algorithm>
#include <cstring>

namespace pibo::gdi {

void PixelCanvas::Reset(const PixelBuffer& buffer, Rects clip) {
    m_buffer = buffer;
    m_clip = std::move(clip);
}

Rect PixelCanvas::Visible() const {
    return Intersect(Bounds(m_clip), {0, 0, m_buffer.width, m_buffer.height});
}

bool PixelCanvas::Direct(Rect& area, PixelTarget& out) {
    // Several clip rectangles leave pixels between them that are not ours to write.
    if (m_clip.size() > 1 || !m_buffer.bits)
        return false;
    area = Intersect(area, Visible());
    out.bits = reinterpret_cast<std::uint8_t*>(m_buffer.bits);
    out.bytesPerLine = m_buffer.bytesPerLine;
    out.dx = 0;
    out.dy = 0;
    return true;
}

void PixelCanvas::DrawPixels(LONG x, LONG y, const std::uint32_t* pixels, LONG width, LONG rows,
                             LONG stride) {
    const Rect drawn{x, y, width, rows};
    for (const Rect& clip : m_clip) {
        const Rect part = Intersect(drawn, clip);
        for (LONG row = part.y; row < part.y + part.height; ++row)
            std::memcpy(Row(row) + part.x,
                        pixels + static_cast<std::ptrdiff_t>(row - y) * stride + (part.x - x),
                        static_cast<std::size_t>(part.width) * 4);
    }
}

void PixelCanvas::Fill(Rect r, std::uint32_t colour) {
    for (const Rect& clip : m_clip) {
        const Rect part = Intersect(r, clip);
        for (LONG row = part.y; row < part.y + part.height; ++row)
            std::fill_n(Row(row) + part.x, part.width, colour | 0xFF000000u);
    }
}

int PixelCanvas::DrawText(Rect r, UINT format, std::string_view text) {
    const SystemText* system = InstalledSystemText();
    if (!system || !system->Ready() || !m_buffer.bits)
        return 0;
    return system->Draw(m_buffer, m_clip, r, format, text);
}

} // namespace pibo::gdi
