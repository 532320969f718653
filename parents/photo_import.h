// A chosen photo made into an own picture: read with a bound on its size, cut to the screen's
// shape (photo_crop.h), scaled down to the screen's size at most, and encoded as JPEG in memory.
// Nothing is written here, so a bad photo leaves the folder as it was.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace pibo::parents {

enum class PhotoOutcome { Ready, NotAPicture, TooBig };

struct PreparedPhoto {
    PhotoOutcome outcome = PhotoOutcome::NotAPicture;
    QByteArray jpeg;
};

// More pixels than this are refused before they are decoded (a 256 MB image at 4 bytes a pixel).
inline constexpr qint64 kMaxPhotoPixels = qint64{64} << 20;
inline constexpr int kMaxPhotoSide = 16384;

PreparedPhoto PreparePhoto(const QString& source, QSize screen);

// The image cut to the screen's shape and scaled down to the screen's size (never up).
QImage FitToScreen(const QImage& image, QSize screen);

} // namespace pibo::parents
