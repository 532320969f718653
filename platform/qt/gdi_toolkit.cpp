#include "platform/qt/gdi_toolkit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include "platform/gdi/toolkit.h"
#include "platform/qt/gdi_painter_canvas.h"
#include "platform/qt/gdi_picture_decoder.h"

namespace pibo::qt {

namespace {

QString FromLocal8Bit(std::string_view text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

class SystemText : public pibo::gdi::SystemText {
public:
    bool Ready() const override { return QGuiApplication::instance() != nullptr; }

    int Measure(pibo::gdi::Rect r, UINT format, std::string_view text) const override {
        return QFontMetrics(QGuiApplication::font())
            .boundingRect(QRect(r.x, r.y, r.width, r.height), TextFlags(format),
                          FromLocal8Bit(text))
            .height();
    }

    int Draw(const pibo::gdi::PixelBuffer& buffer, const pibo::gdi::Rects& clip, pibo::gdi::Rect r,
             UINT format, std::string_view text) const override {
        // The buffer itself, not a copy.
        QImage image(reinterpret_cast<uchar*>(buffer.bits), buffer.width, buffer.height,
                     static_cast<qsizetype>(buffer.bytesPerLine), QImage::Format_RGB32);
        QRegion region;
        for (const pibo::gdi::Rect& c : clip)
            region += QRect(c.x, c.y, c.width, c.height);
        QPainter painter(&image);
        painter.setClipRegion(region);
        return DrawSystemText(painter, r, format, text);
    }
};

} // namespace

void InstallGdiToolkit() {
    static const SystemText text;
    pibo::gdi::InstallSystemText(&text);
    static const GdiPictureDecoder decoder;
    pibo::gdi::InstallPictureDecoder(&decoder);
}

} // namespace pibo::qt
