#include "platform/qt/gdi_toolkit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include "platform/qt/gdi_painter_canvas.h"

namespace pibo::qt {

namespace {

QString FromLocal8Bit(std::string_view text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

bool QtSystemText::Ready() const {
    return QGuiApplication::instance() != nullptr;
}

int QtSystemText::Measure(pibo::gdi::Rect r, UINT format, std::string_view text) const {
    return QFontMetrics(QGuiApplication::font())
        .boundingRect(QRect(r.x, r.y, r.width, r.height), TextFlags(format), FromLocal8Bit(text))
        .height();
}

int QtSystemText::Draw(const pibo::gdi::PixelBuffer& buffer, const pibo::gdi::Rects& clip,
                       pibo::gdi::Rect r, UINT format, std::string_view text) const {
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

GdiToolkit::GdiToolkit()
    : m_previousText(pibo::gdi::InstalledSystemText()),
      m_previousDecoder(pibo::gdi::InstalledPictureDecoder()) {
    pibo::gdi::InstallSystemText(&m_text);
    pibo::gdi::InstallPictureDecoder(&m_decoder);
}

GdiToolkit::~GdiToolkit() {
    // What was installed before comes back, unless another has been installed since.
    if (pibo::gdi::InstalledSystemText() == &m_text)
        pibo::gdi::InstallSystemText(m_previousText);
    if (pibo::gdi::InstalledPictureDecoder() == &m_decoder)
        pibo::gdi::InstallPictureDecoder(m_previousDecoder);
}

} // namespace pibo::qt
