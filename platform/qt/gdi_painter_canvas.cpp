#include "platform/qt/gdi_painter_canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPalette>
#include <memory>

#include "platform/gdi/surface_dc.h"

namespace pibo::qt {

namespace {

QRect ToQRect(pibo::gdi::Rect r) {
    return {r.x, r.y, r.width, r.height};
}

pibo::gdi::Rect FromQRect(const QRect& r) {
    if (r.isEmpty())
        return {0, 0, 0, 0};
    return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace

PainterCanvas::PainterCanvas(QPainter& painter, int width, int height)
    : m_painter(painter), m_width(width), m_height(height) {}

pibo::gdi::Rect PainterCanvas::Visible() const {
    QRect area(0, 0, m_width, m_height);
    const QTransform& t = m_painter.worldTransform();
    if (m_painter.worldMatrixEnabled() && !t.isIdentity()) {
        if (!t.isInvertible())
            return {0, 0, 0, 0};
        area = t.inverted().mapRect(QRectF(area)).toAlignedRect();
    }
    if (m_painter.hasClipping())
        area &= m_painter.clipBoundingRect().toAlignedRect();
    return FromQRect(area);
}

// Pixels the painter paints straight into: an image in 32-bit colour, reached from the painter's
// coordinates by a whole-pixel offset, of which only one rectangle may be painted.
bool PainterCanvas::Direct(pibo::gdi::Rect& area, pibo::gdi::PixelTarget& out) {
    QPainter& p = m_painter;
    if (p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1.0)
        return false;
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return false;
    auto* image = static_cast<QImage*>(engine->paintDevice());
    const QImage::Format f = image->format();
    if ((f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
         f != QImage::Format_ARGB32_Premultiplied) ||
        image->devicePixelRatio() != 1.0 || !image->isDetached())
        return false;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != static_cast<int>(t.dx()) ||
        t.dy() != static_cast<int>(t.dy()))
        return false;
    out.dx = static_cast<int>(t.dx());
    out.dy = static_cast<int>(t.dy());
    // Whatever clips the painter must be one rectangle: the image's other pixels are not ours.
    QRect limit = ToQRect(area) & image->rect().translated(-out.dx, -out.dy);
    if (p.hasClipping()) {
        const QRegion clip = p.clipRegion();
        if (clip.rectCount() > 1)
            return false;
        limit &= clip.boundingRect();
    }
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) {
        if (system.rectCount() > 1)
            return false;
        limit &= system.boundingRect().translated(-out.dx, -out.dy);
    }
    area = FromQRect(limit);
    out.bits = image->bits();
    out.bytesPerLine = image->bytesPerLine();
    return true;
}

void PainterCanvas::DrawPixels(LONG x, LONG y, const std::uint32_t* pixels, LONG width, LONG rows,
                               LONG stride) {
    const QImage image(reinterpret_cast<const uchar*>(pixels), width, rows,
                       static_cast<qsizetype>(stride) * 4, QImage::Format_RGB32);
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.setOpacity(1.0);
    m_painter.drawImage(QPoint(x, y), image);
    m_painter.restore();
}

void PainterCanvas::Fill(pibo::gdi::Rect r, std::uint32_t colour) {
    m_painter.fillRect(ToQRect(r), QColor::fromRgb(colour));
}

int PainterCanvas::DrawText(pibo::gdi::Rect r, UINT format, std::string_view text) {
    if (!QGuiApplication::instance())
        return 0;
    return DrawSystemText(m_painter, r, format, text);
}

int TextFlags(UINT format) {
    int flags = (format & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    return flags;
}

int DrawSystemText(QPainter& painter, pibo::gdi::Rect r, UINT format, std::string_view text) {
    painter.save();
    painter.setFont(QGuiApplication::font());
    painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
    QRect drawn;
    painter.drawText(ToQRect(r), TextFlags(format),
                     QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())),
                     &drawn);
    painter.restore();
    return drawn.height();
}

} // namespace pibo::qt

HDC CreateSurfaceDC(QPainter* painter, int width, int height) {
    if (!painter)
        return nullptr;
    return pibo::gdi::CreateCanvasDC(
        std::make_unique<pibo::qt::PainterCanvas>(*painter, width, height));
}
