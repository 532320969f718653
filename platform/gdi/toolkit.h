// What the graphics layer needs from the window toolkit and cannot do itself: text in the
// system's font. The toolkit's layer installs it at start-up; without it no text is drawn.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/gdi/canvas.h"

namespace pibo::gdi {

// 32-bit pixels (0xFFRRGGBB) in plain memory, `bytesPerLine` apart.
struct PixelBuffer {
    std::uint32_t* bits = nullptr;
    LONG width = 0;
    LONG height = 0;
    std::ptrdiff_t bytesPerLine = 0;
};

class SystemText {
public:
    virtual ~SystemText() = default;
    // False while the toolkit cannot draw text (before its application exists).
    virtual bool Ready() const = 0;
    // The height of `text` laid out in `r` by DrawTextA's format flags, as it would be drawn.
    virtual int Measure(Rect r, UINT format, std::string_view text) const = 0;
    // Draws `text` laid out in `r` onto `buffer`, within `clip` only; the height drawn.
    virtual int Draw(const PixelBuffer& buffer, const Rects& clip, Rect r, UINT format,
                     std::string_view text) const = 0;
};

// The toolkit's text; null to remove it. The object must outlive its use.
void InstallSystemText(const SystemText* text);
const SystemText* InstalledSystemText();

} // namespace pibo::gdi
