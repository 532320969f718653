#include "platform/gdi/retained_surface.h"

#include <cstring>
#include <new>

#include "platform/gdi/device_context.h"

namespace pibo::gdi {

namespace {

// A bitmap larger than this (a photograph of many megapixels) is painted at once rather than
// copied: copying it would cost more than the pixels it saves.
constexpr std::size_t kMaxRecordedBytes = 8u << 20;
// Beyond a few lines of text, pixels are simpler.
constexpr std::size_t kMaxRecordedTexts = 16;

bool Covers(const Rects& region, Rect whole) {
    return region.size() == 1 && region.front() == whole;
}

} // namespace

struct RetainedSurface::Stretch {
    std::vector<BYTE> bits; // a copy of the pixels, unless they are held by reference
    std::shared_ptr<BYTE> shared;
    DibPixels pixels;
    Rect dst{};
    Rect src{};
};

RetainedSurface::RetainedSurface() = default;

RetainedSurface::~RetainedSurface() = default;

void RetainedSurface::BeginPaint(LONG width, LONG height, const Rects& region,
                                 std::uint32_t background) {
    if (m_painting)
        EndPaint();
    if (width != m_width || height != m_height) {
        m_width = width;
        m_height = height;
        m_content = Content::Nothing;
        m_texts.clear();
        m_pixels.reset();
        m_region = Whole().Empty() ? Rects{} : Rects{Whole()};
    } else {
        m_region = Intersect(region, Whole());
    }
    m_painting = true;
    if (Covers(m_region, Whole()) || m_content == Content::Nothing) {
        m_content = Content::Colour;
        m_colour = background;
        m_texts.clear();
        return;
    }
    if (Canvas* canvas = PaintCanvas())
        canvas->Fill(Bounds(m_region), background);
}

void RetainedSurface::EndPaint() {
    m_painting = false;
    m_region.clear();
    // Pixels that only copy a description are not worth their memory.
    if (m_content != Content::Pixels)
        m_pixels.reset();
}

Canvas* RetainedSurface::PaintCanvas() {
    if (!m_painting || Whole().Empty())
        return nullptr;
    if (!m_pixels) {
        // Not cleared: every pixel is written before it is shown.
        const auto count = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
        m_pixels.reset(new (std::nothrow) std::uint32_t[count]);
        if (!m_pixels)
            return nullptr;
    }
    if (m_content != Content::Pixels) {
        m_canvas.Reset({m_pixels.get(), m_width, m_height, std::ptrdiff_t{m_width} * 4}, {Whole()});
        DrawContent(m_canvas, {Whole()});
        m_content = Content::Pixels;
        m_stretch.reset();
        m_texts.clear();
    }
    m_canvas.Reset({m_pixels.get(), m_width, m_height, std::ptrdiff_t{m_width} * 4}, m_region);
    return &m_canvas;
}

bool RetainedSurface::Record(const DibPixels& pixels, Rect dst, Rect src) {
    if (!m_painting || !Covers(m_region, Whole()) || src.width <= 0 || src.height <= 0)
        return false;
    if (dst.x > 0 || dst.y > 0 || static_cast<long long>(dst.x) + dst.width < m_width ||
        static_cast<long long>(dst.y) + dst.height < m_height)
        return false;
    const std::size_t bytes =
        static_cast<std::size_t>(pixels.stride) * static_cast<std::size_t>(pixels.height);
    if (bytes > kMaxRecordedBytes && !pixels.shared)
        return false;
    if (!m_stretch)
        m_stretch = std::make_unique<Stretch>();
    m_stretch->pixels = pixels;
    if (pixels.shared) {
        // A kept photo's pixels never change: holding them costs no copy.
        m_stretch->bits.clear();
        m_stretch->shared = pixels.shared;
    } else {
        m_stretch->bits.assign(pixels.bits, pixels.bits + bytes);
        m_stretch->shared.reset();
        m_stretch->pixels.bits = m_stretch->bits.data();
    }
    m_stretch->dst = dst;
    m_stretch->src = src;
    m_content = Content::Stretch;
    m_texts.clear();
    return true;
}

bool RetainedSurface::RecordText(Rect rect, UINT format, std::string_view text) {
    if (!m_painting || (m_content != Content::Colour && m_content != Content::Stretch) ||
        m_texts.size() >= kMaxRecordedTexts)
        return false;
    m_texts.push_back({rect, format, std::string(text)});
    return true;
}

void RetainedSurface::Present(Canvas& canvas, const Rects& region) {
    const Rects part = Intersect(region, Whole());
    if (part.empty())
        return;
    DrawContent(canvas, part);
}

bool RetainedSurface::DropPixels() {
    if (m_painting || m_content != Content::Pixels)
        return false;
    m_pixels.reset();
    m_content = Content::Nothing;
    return true;
}

void RetainedSurface::DrawContent(Canvas& canvas, const Rects& region) {
    switch (m_content) {
    case Content::Nothing:
    case Content::Colour:
        canvas.Fill(Bounds(region), m_colour);
        break;
    case Content::Stretch: {
        DeviceContext dc(DeviceContext::Kind::Surface);
        dc.canvas = &canvas;
        PaintDib(&dc, m_stretch->dst, m_stretch->pixels, m_stretch->src);
        break;
    }
    case Content::Pixels:
        for (const Rect& r : region)
            canvas.DrawPixels(r.x, r.y,
                              m_pixels.get() + static_cast<std::ptrdiff_t>(r.y) * m_width + r.x,
                              r.width, r.height, m_width);
        break;
    }
    for (const Text& t : m_texts)
        canvas.DrawText(t.rect, t.format, t.text);
}

Canvas* SurfaceCanvas(DeviceContext* dc) {
    if (!dc)
        return nullptr;
    if (dc->retained)
        return dc->retained->PaintCanvas();
    return dc->canvas;
}

bool IsSurface(const DeviceContext* dc) {
    return dc && (dc->canvas || (dc->retained && dc->retained->Painting()));
}

} // namespace pibo::gdi
