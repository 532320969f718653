#include "tests/support/picture_fixtures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cstdint>

namespace picture_fixtures {

namespace {

QImage Halves(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kSecond);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), kFirst);
    return image;
}

QByteArray Write(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

void PutBigEndian(QByteArray& bytes, qsizetype at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * (count - 1 - i)));
}

void AppendLittleEndian(QByteArray& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes.append(static_cast<char>(value >> (8 * i)));
}

std::uint32_t Crc32(const char* data, qsizetype size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= static_cast<std::uint8_t>(data[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// An LZW stream of `count` pixels of `index` with 2-bit codes: a clear code before every two
// pixels keeps the code width at 3 bits.
QByteArray GifPixels(int count, int index) {
    std::vector<int> codes;
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0)
            codes.push_back(4); // clear
        codes.push_back(index);
    }
    codes.push_back(5); // end of information
    QByteArray packed;
    std::uint32_t acc = 0;
    int bits = 0;
    for (int code : codes) {
        acc |= static_cast<std::uint32_t>(code) << bits;
        bits += 3;
        while (bits >= 8) {
            packed.append(static_cast<char>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        packed.append(static_cast<char>(acc & 0xFF));
    QByteArray blocks;
    blocks.append(char(2)); // minimum code size
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray part = packed.mid(at, 255);
        blocks.append(static_cast<char>(part.size()));
        blocks.append(part);
    }
    blocks.append(char(0));
    return blocks;
}

QByteArray GifFrame(QSize size, int index) {
    QByteArray frame;
    frame.append("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8); // graphic control: 0.1 s
    frame.append(char(0x2C));
    AppendLittleEndian(frame, 0, 2);
    AppendLittleEndian(frame, 0, 2);
    AppendLittleEndian(frame, static_cast<std::uint32_t>(size.width()), 2);
    AppendLittleEndian(frame, static_cast<std::uint32_t>(size.height()), 2);
    frame.append(char(0));
    frame.append(GifPixels(size.width() * size.height(), index));
    return frame;
}

QByteArray GifHead(QSize screen) {
    QByteArray gif("GIF89a");
    AppendLittleEndian(gif, static_cast<std::uint32_t>(screen.width()), 2);
    AppendLittleEndian(gif, static_cast<std::uint32_t>(screen.height()), 2);
    gif.append(char(0xF1)); // a global table of 4 colours
    gif.append(char(0));
    gif.append(char(0));
    for (const QColor& c : {kFirst, kSecond, QColor(Qt::white), QColor(Qt::black)}) {
        gif.append(static_cast<char>(c.red()));
        gif.append(static_cast<char>(c.green()));
        gif.append(static_cast<char>(c.blue()));
    }
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop forever
    return gif;
}

} // namespace

QByteArray Written(const char* format, QSize size, int quality) {
    return Write(Halves(size), format, quality);
}

QByteArray TransparentPng(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), kFirst);
    painter.end();
    return Write(image, "png", 100);
}

QByteArray AnimatedGif(QSize size) {
    QByteArray gif = GifHead(size);
    gif.append(GifFrame(size, 0));
    gif.append(GifFrame(size, 1));
    gif.append(char(0x3B));
    return gif;
}

QByteArray JpegWithOrientation(QSize stored, int orientation) {
    const QByteArray jpeg = Written("jpeg", stored, 95);
    // APP1 "Exif": a big-endian TIFF header and one directory entry, Orientation (0x112), SHORT.
    QByteArray exif("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 24);
    exif.append(static_cast<char>(orientation >> 8));
    exif.append(static_cast<char>(orientation & 0xFF));
    exif.append(QByteArray(2, '\0')); // padding of the value field
    exif.append(QByteArray(4, '\0')); // no next directory
    QByteArray segment("\xFF\xE1", 2);
    segment.append(QByteArray(2, '\0'));
    PutBigEndian(segment, 2, static_cast<std::uint32_t>(exif.size() + 2), 2);
    segment.append(exif);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray PngClaiming(QSize size) {
    QByteArray png = Written("png", QSize(4, 4));
    // The IHDR chunk follows the 8-byte signature: length, type, width, height, ..., CRC.
    PutBigEndian(png, 16, static_cast<std::uint32_t>(size.width()), 4);
    PutBigEndian(png, 20, static_cast<std::uint32_t>(size.height()), 4);
    PutBigEndian(png, 29, Crc32(png.constData() + 12, 17), 4);
    return png;
}

QByteArray JpegClaiming(QSize size) {
    QByteArray jpeg = Written("jpeg", QSize(8, 8), 90);
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<std::uint8_t>(jpeg[i + 1]);
        if (static_cast<std::uint8_t>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            // Frame header: length, precision, height, width.
            PutBigEndian(jpeg, i + 5, static_cast<std::uint32_t>(size.height()), 2);
            PutBigEndian(jpeg, i + 7, static_cast<std::uint32_t>(size.width()), 2);
            break;
        }
    }
    return jpeg;
}

QByteArray WebPClaiming(QSize size) {
    const QByteArray small = Written("webp", QSize(4, 4));
    // An extended file: a VP8X chunk declaring the canvas, then the small picture's own chunk.
    QByteArray chunk("VP8X\x0A\0\0\0", 8);
    chunk.append(QByteArray(4, '\0')); // no flags
    AppendLittleEndian(chunk, static_cast<std::uint32_t>(size.width() - 1), 3);
    AppendLittleEndian(chunk, static_cast<std::uint32_t>(size.height() - 1), 3);
    QByteArray webp("RIFF");
    const QByteArray body = QByteArray("WEBP") + chunk + small.mid(12);
    AppendLittleEndian(webp, static_cast<std::uint32_t>(body.size()), 4);
    return webp + body;
}

QByteArray GifClaiming(QSize size) {
    QByteArray gif = GifHead(size);
    gif.append(GifFrame(QSize(2, 2), 0));
    gif.append(char(0x3B));
    return gif;
}

QByteArray PhonePhoto() {
    QImage image(4000, 3000, QImage::Format_RGB32);
    std::uint32_t noise = 12;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = static_cast<int>(noise >> 27); // 0 to 31
            row[x] = qRgb((x / 16 + n) & 255, (y / 12 + n) & 255, ((x + y) / 28 + n) & 255);
        }
    }
    return Write(image, "jpeg", 90);
}

std::vector<Fixture> All() {
    const QSize size(64, 48);
    const QByteArray png = Written("png", size);
    return {
        {"picture.png", png},
        {"picture.jpg", Written("jpeg", size, 95)},
        {"picture.webp", Written("webp", size, 100)},
        {"lossy.webp", Written("webp", size, 90)},
        {"animated.gif", AnimatedGif(size)},
        {"transparent.png", TransparentPng(size)},
        {"turned.jpg", JpegWithOrientation(QSize(32, 16), 6)},
        {"png-named.jpg", png},
        {"large.png", Written("png", QSize(2000, 1500), 0)},
        {"truncated.png", png.left(png.size() / 2)},
        {"truncated.jpg", Written("jpeg", size, 95).left(200)},
        {"bomb.png", PngClaiming(QSize(30000, 30000))},
        {"bomb-pixels.png", PngClaiming(QSize(12000, 12000))},
        {"bomb.jpg", JpegClaiming(QSize(65000, 65000))},
        {"bomb-pixels.jpg", JpegClaiming(QSize(16000, 16000))},
        {"bomb.webp", WebPClaiming(QSize(16777216, 16777216))},
        {"bomb.gif", GifClaiming(QSize(65535, 65535))},
    };
}

} // namespace picture_fixtures
