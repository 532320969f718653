// Small pictures in the formats of phones and browsers, and hostile ones, made with Qt's own
// writers and by hand: the table the picture tests read and the fuzz target's seeds.
#pragma once

#include <string>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace picture_fixtures {

struct Fixture {
    std::string name; // the file name it is written under
    QByteArray bytes;
};

// The colours the pictures are made of: a picture is split into a left (or top) and a right (or
// bottom) half, so a turned or mirrored reading shows.
inline const QColor kFirst{220, 30, 30};
inline const QColor kSecond{30, 30, 220};

// A `size` picture, left half kFirst, right half kSecond, in Qt's `format` ("png", "jpeg",
// "webp") at `quality`.
QByteArray Written(const char* format, QSize size, int quality = 100);
// A PNG whose right half is fully transparent.
QByteArray TransparentPng(QSize size);
// A GIF of two frames: the first all kFirst, the second all kSecond.
QByteArray AnimatedGif(QSize size);
// A JPEG stored `stored` sized (left kFirst, right kSecond) with an EXIF orientation tag.
QByteArray JpegWithOrientation(QSize stored, int orientation);

// Tiny files whose headers claim huge pictures: a PNG of 30000 by 30000, a JPEG of 65000 by
// 65000, a WebP canvas of 16777216 by 16777216, a GIF screen of 65535 by 65535, and a PNG of
// 12000 by 12000 and a JPEG of 16000 by 16000, within the side limit but not the pixel limits.
QByteArray PngClaiming(QSize size);
QByteArray JpegClaiming(QSize size);
QByteArray WebPClaiming(QSize size);
QByteArray GifClaiming(QSize size);

// A phone's photo: 4000 by 3000, smooth colours with sensor noise, JPEG at quality 90 (about
// 4 MB, as a phone writes them).
QByteArray PhonePhoto();

// Every fixture, under the names the tests use; "large.png" is 2000 by 1500.
std::vector<Fixture> All();

} // namespace picture_fixtures
