#include "platform/qt/gdi_picture_decoder.h"

#include <cstring>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

namespace pibo::qt {

namespace {

using pibo::gdi::PictureFormat;

// Without screens to ask (no application yet), a common one.
constexpr SIZE kDefaultBound{1920, 1080};

const char* ReaderFormat(PictureFormat format) {
    switch (format) {
    case PictureFormat::Png:
        return "png";
    case PictureFormat::Jpeg:
        return "jpeg";
    case PictureFormat::Gif:
        return "gif";
    case PictureFormat::WebP:
        return "webp";
    default:
        return nullptr;
    }
}

// 0xFFRRGGBB rows: transparent parts are laid on white, as a browser shows them.
QImage Opaque(QImage image) {
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage opaque(image.size(), QImage::Format_RGB32);
    if (opaque.isNull())
        return opaque;
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

} // namespace

SIZE GdiPictureDecoder::Bound() const {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return kDefaultBound;
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->size() * screen->devicePixelRatio());
    if (largest.isEmpty())
        return kDefaultBound;
    return SIZE{largest.width(), largest.height()};
}

std::unique_ptr<DibSection> GdiPictureDecoder::Decode(std::span<const BYTE> data,
                                                      PictureFormat format, SIZE bound) const {
    const char* name = ReaderFormat(format);
    if (!name || data.empty())
        return nullptr;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                               static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is the one the content showed: no other reader is tried.
    QImageReader reader(&buffer, name);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(static_cast<int>(pibo::gdi::kMaxDecodeBytes >> 20));

    // The header alone decides whether the picture is decoded at all.
    const QSize stored = reader.size();
    if (!stored.isValid() ||
        !pibo::gdi::WithinPictureLimits(format, stored.width(), stored.height()))
        return nullptr;
    // A phone stores a portrait turned, with a tag that says so: the screen's bound applies to
    // the picture upright, the reduced size to the picture as stored.
    const bool turned = (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
    const SIZE upright =
        turned ? SIZE{stored.height(), stored.width()} : SIZE{stored.width(), stored.height()};
    const SIZE fit = pibo::gdi::FitWithin(upright.cx, upright.cy, bound);
    const QSize scaled = turned ? QSize(fit.cy, fit.cx) : QSize(fit.cx, fit.cy);
    if (scaled != stored)
        reader.setScaledSize(scaled); // a JPEG is decoded at reduced size from the start

    const QImage image = Opaque(reader.read());
    if (image.isNull())
        return nullptr;
    const LONG width = image.width();
    const LONG height = image.height();
    std::unique_ptr<DibSection> dib = pibo::gdi::NewTrueColorDib(width, height);
    if (!dib)
        return nullptr;
    // Qt's 0xFFRRGGBB pixels are a 32-bit DIB's blue, green, red, unused bytes; its rows run top
    // down, a DIB section's bottom up.
    for (LONG y = 0; y < height; ++y)
        std::memcpy(dib->bits.get() + static_cast<std::size_t>(height - 1 - y) * dib->stride,
                    image.constScanLine(static_cast<int>(y)), static_cast<std::size_t>(width) * 4);
    return dib;
}

} // namespace pibo::qt
