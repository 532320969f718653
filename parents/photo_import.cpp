/*
 * Turns a chosen image file into JPEG bytes in memory. PreparePhoto reads the file with
 * QImageReader and refuses an oversized image, first by the size in its header and then by the
 * reader's allocation limit. It converts the image to RGB32 and hands it to FitToScreen, which
 * crops with CropToShape and only ever scales down. Any read or encode failure gives NotAPicture
 * with empty bytes.
 */
#include "parents/photo_import.h"

#include <QBuffer>
#include <QImageReader>

#include "parents/photo_crop.h"

namespace pibo::parents {

QImage FitToScreen(const QImage& image, QSize screen) {
    const CropRect crop =
        CropToShape(image.width(), image.height(), screen.width(), screen.height());
    QImage cut = image.copy(crop.x, crop.y, crop.width, crop.height);
    // The scaling only shrinks. For example, a 4000x3000 photo for 1920x1080 is first cut to
    // 4000x2250 at y 375, since (4000*1080+960)/1920 is 2250, and then scaled to 1920x1080. A cut
    // no larger than the screen keeps its pixels.
    if (screen.isValid() && (cut.width() > screen.width() || cut.height() > screen.height()))
        cut = cut.scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return cut;
}

PreparedPhoto PreparePhoto(const QString& source, QSize screen) {
    QImageReader reader(source);
    reader.setAutoTransform(true); // a phone's portrait photo stands upright
    if (!reader.canRead())
        return {PhotoOutcome::NotAPicture, {}};
    // A format that gives no size before decoding yields an invalid size and passes this check.
    // The allocation limit then bounds the decode at 257 MB: 64 Mi pixels at 4 bytes each, plus
    // one.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxPhotoSide || size.height() > kMaxPhotoSide ||
                           qint64{size.width()} * size.height() > kMaxPhotoPixels))
        return {PhotoOutcome::TooBig, {}};
    // The reader's own bound too, for a format that does not tell its size before decoding.
    reader.setAllocationLimit(static_cast<int>(kMaxPhotoPixels * 4 >> 20) + 1);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {PhotoOutcome::NotAPicture, {}};
    const QImage fitted = FitToScreen(image.convertToFormat(QImage::Format_RGB32), screen);
    PreparedPhoto prepared{PhotoOutcome::Ready, {}};
    // The buffer writes straight into prepared.jpeg, so a successful save returns the bytes in
    // place. A failed save returns a fresh result, which drops any partial bytes.
    QBuffer buffer(&prepared.jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!fitted.save(&buffer, "JPEG", 90))
        return {PhotoOutcome::NotAPicture, {}};
    return prepared;
}

} // namespace pibo::parents
