#include "platform/qt/gdi_retained_surface.h"

#include "platform/qt/gdi_painter_canvas.h"

namespace pibo::qt {

namespace {

pibo::gdi::Rects ToRects(const QRegion& region) {
    pibo::gdi::Rects rects;
    rects.reserve(static_cast<std::size_t>(region.rectCount()));
    for (const QRect& r : region)
        rects.push_back({r.x(), r.y(), r.width(), r.height()});
    return rects;
}

} // namespace

void RetainedSurface::BeginPaint(QSize size, const QRegion& region, QRgb background) {
    pibo::gdi::RetainedSurface::BeginPaint(size.width(), size.height(),
                                           ToRects(region & QRect(QPoint(0, 0), size)), background);
}

void RetainedSurface::Present(QPainter& painter, const QRegion& region) {
    const QRegion part = region & QRect(QPoint(0, 0), size());
    if (part.isEmpty())
        return;
    painter.save();
    painter.setClipRegion(part);
    PainterCanvas canvas(painter, Width(), Height());
    pibo::gdi::RetainedSurface::Present(canvas, ToRects(part));
    painter.restore();
}

} // namespace pibo::qt
