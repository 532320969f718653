#include "platform/qt/gdi_picture_decoder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QTransform>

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

// The size a JPEG is read at: libjpeg decodes at an eighth, a quarter or a half of the stored size
// for little more than the cost of reading the file, straight from the compressed data. The
// smallest of these that is not below `wanted`: the rest of the way is a light reduction.
QSize JpegReadSize(QSize stored, QSize wanted) {
    for (int d : {8, 4, 2}) {
        const QSize reduced((stored.width() + d - 1) / d, (stored.height() + d - 1) / d);
        if (reduced.width() >= wanted.width() && reduced.height() >= wanted.height())
            return reduced;
    }
    return stored;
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
    const QSize read = format == PictureFormat::Jpeg ? JpegReadSize(stored, scaled) : scaled;
    if (read != stored)
        reader.setScaledSize(read);

    const QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    std::unique_ptr<DibSection> dib = pibo::gdi::NewTrueColorDib(fit.cx, fit.cy);
    if (!dib)
        return nullptr;
    // The section's pixels seen as Qt's 0xFFRRGGBB rows (a 32-bit DIB's blue, green, red, unused
    // bytes), top row first: the section stores its rows bottom up, so the picture is drawn
    // upside down into it. Reduced to its final size and turned over in one pass, straight into
    // the section: no picture of the final size is made on the way. Transparent parts lie on
    // white, as a browser shows them.
    QImage target(dib->bits.get(), fit.cx, fit.cy, dib->stride, QImage::Format_RGB32);
    const bool opaque = !image.hasAlphaChannel();
    if (!opaque)
        target.fill(Qt::white);
    QPainter painter(&target);
    if (opaque)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(QTransform(1, 0, 0, -1, 0, fit.cy));
    painter.drawImage(QRectF(0, 0, fit.cx, fit.cy), image);
    painter.end();
    return dib;
}

} // namespace pibo::qt
