// A device context over 32-bit pixels in plain memory, through the graphics layer's own canvas:
// for tests that look at painted pixels without a toolkit.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel_canvas.h"
#include "platform/gdi/surface_dc.h"
#include "tests/unit/surface_checks.h"

namespace gdi_test {

struct PixelSurface {
    PixelSurface(int width, int height)
        : m_width(width), m_height(height),
          m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                   kBackground) {
        auto canvas = std::make_unique<pibo::gdi::PixelCanvas>();
        canvas->Reset({m_pixels.data(), width, height, static_cast<std::ptrdiff_t>(width) * 4},
                      {{0, 0, width, height}});
        hdc = pibo::gdi::CreateCanvasDC(std::move(canvas));
    }
    ~PixelSurface() { DeleteDC(hdc); }
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::uint32_t rgb(int x, int y) const {
        return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                        static_cast<std::size_t>(x)] &
               0xFFFFFF;
    }

    HDC hdc = nullptr;

private:
    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
};

} // namespace gdi_test
