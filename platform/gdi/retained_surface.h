// A window's client area kept between paints, as the desktop keeps a window's picture: the
// program paints into it, and the window system is shown it afterwards. What is painted is kept
// as a description while it can be: the erased background as one colour, a bitmap stretched over
// the whole area as a copy of the bitmap and its two rectangles, lines of text over either. Pixels
// are made only when the surface is shown or when something else is drawn on it, so that a picture
// replaced before it could be seen costs a small copy instead of every pixel of the window, and a
// picture that is shown is written once, straight into the window system's buffer. The pixels are
// plain 32-bit memory, which the toolkit's layer shows without copying.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dib_pixels.h"
#include "platform/gdi/paint_dib.h"
#include "platform/gdi/pixel_canvas.h"

namespace pibo::gdi {

class RetainedSurface {
public:
    RetainedSurface();
    ~RetainedSurface();
    RetainedSurface(const RetainedSurface&) = delete;
    RetainedSurface& operator=(const RetainedSurface&) = delete;

    // A paint of `region` on a surface of `width` by `height`: a new size loses what was kept, and
    // the paint must then cover the whole surface. The region is erased to `background`
    // (0xFFRRGGBB) first.
    void BeginPaint(LONG width, LONG height, const Rects& region, std::uint32_t background);
    void EndPaint();
    bool Painting() const { return m_painting; }

    // The canvas of the current paint, clipped to its region, on the surface's pixels (made
    // first if only described).
    Canvas* PaintCanvas();
    // During a paint: keeps a stretched bitmap that covers the whole surface as a description.
    // False when it does not cover it, or is too large to copy: it is then painted.
    bool Record(const DibPixels& pixels, Rect dst, Rect src);
    // During a paint: keeps text drawn over a description as part of it. False when it must be
    // painted.
    bool RecordText(Rect rect, UINT format, std::string_view text);

    // Draws the surface within `region` (within the surface) on `canvas`, at the same
    // coordinates; the canvas paints only within `region`.
    void Present(Canvas& canvas, const Rects& region);
    // Lets go of pixels that are not a description (the size of the window, four bytes each);
    // true when it did: what was kept must then be painted again before it is shown again.
    bool DropPixels();

    LONG Width() const { return m_width; }
    LONG Height() const { return m_height; }

private:
    enum class Content { Nothing, Colour, Stretch, Pixels };
    struct Stretch;
    struct Text {
        Rect rect;
        UINT format;
        std::string text;
    };

    void DrawContent(Canvas& canvas, const Rects& region);
    Rect Whole() const { return {0, 0, m_width, m_height}; }

    LONG m_width = 0;
    LONG m_height = 0;
    Content m_content = Content::Nothing;
    std::uint32_t m_colour = 0;
    std::unique_ptr<Stretch> m_stretch;
    std::vector<Text> m_texts;                 // over a colour or a stretch
    std::unique_ptr<std::uint32_t[]> m_pixels; // m_width by m_height, while kept as pixels
    PixelCanvas m_canvas;
    Rects m_region;
    bool m_painting = false;
};

} // namespace pibo::gdi
