// A window's kept client area (platform/gdi/retained_surface.h) as the Qt window uses it: sizes,
// regions and colours in Qt's types, and shown through a QPainter, whose buffer the pictures are
// written into directly.
#pragma once

#include <QPainter>
#include <QRegion>
#include <QSize>

#include "platform/gdi/retained_surface.h"

namespace pibo::qt {

class RetainedSurface : public pibo::gdi::RetainedSurface {
public:
    // A paint of `region` on a surface of `size`, erased to `background` first.
    void BeginPaint(QSize size, const QRegion& region, QRgb background);
    // Draws the surface within `region` on `painter`, at the same coordinates.
    void Present(QPainter& painter, const QRegion& region);
    QSize size() const { return {Width(), Height()}; }
};

} // namespace pibo::qt
