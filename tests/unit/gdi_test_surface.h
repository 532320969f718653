// A device context over a QImage for the tests of the graphics layer on the toolkit's canvas.
#pragma once

#include <QImage>
#include <QPainter>

#include "platform/gdi/gdi.h"
#include "platform/qt/gdi_painter_canvas.h"
#include "tests/unit/surface_checks.h"

namespace gdi_test {

struct Surface {
    Surface(int width, int height) : image(width, height, QImage::Format_RGB32) {
        image.fill(kBackground);
        painter.begin(&image);
        hdc = CreateSurfaceDC(&painter, width, height);
    }
    ~Surface() {
        DeleteDC(hdc);
        painter.end();
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return image.width(); }
    int height() const { return image.height(); }
    std::uint32_t rgb(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }

    QImage image;
    QPainter painter;
    HDC hdc = nullptr;
};

} // namespace gdi_test
