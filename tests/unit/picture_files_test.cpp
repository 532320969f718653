// Own pictures in the formats of phones and browsers, read through LoadImageA as a key press reads
// them: decoded by the toolkit's readers, told apart by their content, upright, at most the
// screen's size, and hostile files refused before any large allocation.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/picture_file.h"
#include "platform/gdi/picture_format.h"
#include "platform/qt/gdi_picture_decoder.h"
#include "platform/qt/gdi_toolkit.h"
#include "tests/support/largest_allocation.h"
#include "tests/support/picture_fixtures.h"

namespace {

using picture_fixtures::kFirst;
using picture_fixtures::kSecond;

constexpr UINT kFileFlags = LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE;

std::string Fixture(const char* name) {
    return std::string(PIBO_PICTURE_FIXTURES) + "/" + name;
}

HBITMAP LoadFile(const std::string& path) {
    return static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, kFileFlags));
}

// The colour at (x, y) counted from the top of a loaded 32-bit picture.
QColor PixelAt(HBITMAP bitmap, int x, int y) {
    BITMAP bm{};
    if (!GetObjectA(bitmap, sizeof bm, &bm) || bm.bmBitsPixel != 32)
        return {};
    const auto* row = static_cast<const BYTE*>(bm.bmBits) +
                      static_cast<std::size_t>(bm.bmHeight - 1 - y) * bm.bmWidthBytes;
    const BYTE* p = row + 4 * x;
    return QColor(p[2], p[1], p[0]);
}

bool Near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class PictureFiles : public testing::Test {
protected:
    static void SetUpTestSuite() { static const pibo::qt::GdiToolkit toolkit; }
    void SetUp() override { pibo::gdi::KeptPictures().Clear(); }
};

// Every format reads at its size with its colours where they belong: a turned JPEG upright, the
// first frame of an animation, transparency on white, a PNG named ".jpg" as the PNG it is.
TEST_F(PictureFiles, EachFormatReadsUprightWithItsColours) {
    struct Case {
        const char* file;
        LONG width;
        LONG height;
        QPoint first; // where kFirst is
        QPoint other; // where the other colour is
        QColor otherColour;
        int tolerance;
    };
    const QColor white(Qt::white);
    const Case cases[] = {
        {"picture.png", 64, 48, {8, 24}, {56, 24}, kSecond, 0},
        {"picture.jpg", 64, 48, {8, 24}, {56, 24}, kSecond, 12},
        {"picture.webp", 64, 48, {8, 24}, {56, 24}, kSecond, 12},
        {"lossy.webp", 64, 48, {8, 24}, {56, 24}, kSecond, 16},
        {"animated.gif", 64, 48, {8, 24}, {56, 24}, kFirst, 0},
        {"transparent.png", 64, 48, {8, 24}, {56, 24}, white, 0},
        // Stored 32 by 16, left half first, tagged "turn 90 degrees clockwise": its left half
        // comes on top.
        {"turned.jpg", 16, 32, {8, 4}, {8, 28}, kSecond, 12},
        {"png-named.jpg", 64, 48, {8, 24}, {56, 24}, kSecond, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        HBITMAP bitmap = LoadFile(Fixture(c.file));
        ASSERT_NE(bitmap, nullptr);
        BITMAP bm{};
        ASSERT_TRUE(GetObjectA(bitmap, sizeof bm, &bm));
        EXPECT_EQ(bm.bmWidth, c.width);
        EXPECT_EQ(bm.bmHeight, c.height);
        EXPECT_EQ(bm.bmBitsPixel, 32);
        const QColor first = PixelAt(bitmap, c.first.x(), c.first.y());
        const QColor other = PixelAt(bitmap, c.other.x(), c.other.y());
        EXPECT_TRUE(Near(first, kFirst, c.tolerance)) << first.name().toStdString();
        EXPECT_TRUE(Near(other, c.otherColour, c.tolerance)) << other.name().toStdString();
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

// The decoder reduces each side of a picture to the screen's where it is longer, and never
// enlarges one; a turned picture is fitted upright.
TEST_F(PictureFiles, PicturesAreDecodedWithinTheBound) {
    struct Case {
        QByteArray bytes;
        pibo::gdi::PictureFormat format;
        SIZE bound;
        SIZE expected;
    };
    using pibo::gdi::PictureFormat;
    const Case cases[] = {
        {picture_fixtures::Written("jpeg", QSize(1600, 1200), 90),
         PictureFormat::Jpeg,
         {200, 200},
         {200, 200}},
        {picture_fixtures::Written("png", QSize(400, 300)),
         PictureFormat::Png,
         {1920, 100},
         {400, 100}},
        {picture_fixtures::Written("webp", QSize(400, 300)),
         PictureFormat::WebP,
         {100, 1080},
         {100, 300}},
        {picture_fixtures::AnimatedGif(QSize(40, 30)), PictureFormat::Gif, {1920, 1080}, {40, 30}},
        // Stored 32 by 16, upright 16 by 32.
        {picture_fixtures::JpegWithOrientation(QSize(32, 16), 6),
         PictureFormat::Jpeg,
         {8, 20},
         {8, 20}},
    };
    const pibo::qt::GdiPictureDecoder decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.cx);
        const std::span<const BYTE> data(reinterpret_cast<const BYTE*>(c.bytes.constData()),
                                         static_cast<std::size_t>(c.bytes.size()));
        ASSERT_EQ(pibo::gdi::SniffPictureFormat(data), c.format);
        const std::unique_ptr<DibSection> dib = decoder.Decode(data, c.format, c.bound);
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(dib->header.biWidth, c.expected.cx);
        EXPECT_EQ(dib->header.biHeight, c.expected.cy);
    }
}

// A tiny file that claims a huge picture is refused from its header: the largest allocation the
// whole load asks for stays small. A large picture within the limits shows that the probe sees
// the decoder's allocations.
TEST_F(PictureFiles, BombsAreRefusedBeforeAnyLargeAllocation) {
    constexpr std::size_t kSmall = std::size_t{1} << 20;
    // Each reader loaded once, so that loading a plug-in is not counted.
    for (const char* warm : {"picture.png", "picture.jpg", "picture.webp", "animated.gif"})
        DeleteObject(LoadFile(Fixture(warm)));

    {
        LargestAllocation watch;
        HBITMAP large = LoadFile(Fixture("large.png"));
        ASSERT_NE(large, nullptr);
        DeleteObject(large);
        EXPECT_GT(watch.bytes(), 4 * kSmall);
    }

    for (const char* bomb :
         {"bomb.png", "bomb-pixels.png", "bomb.jpg", "bomb-pixels.jpg", "bomb.webp", "bomb.gif"}) {
        SCOPED_TRACE(bomb);
        LargestAllocation watch;
        EXPECT_EQ(LoadFile(Fixture(bomb)), nullptr);
        EXPECT_LT(watch.bytes(), kSmall);
    }
}

// A truncated file is read as far as it goes or refused, never more.
TEST_F(PictureFiles, TruncatedFilesAreReadOrRefused) {
    for (const char* file : {"truncated.png", "truncated.jpg"}) {
        SCOPED_TRACE(file);
        HBITMAP bitmap = LoadFile(Fixture(file));
        if (!bitmap)
            continue;
        BITMAP bm{};
        ASSERT_TRUE(GetObjectA(bitmap, sizeof bm, &bm));
        EXPECT_EQ(bm.bmWidth, 64);
        EXPECT_EQ(bm.bmHeight, 48);
        DeleteObject(bitmap);
    }
}

TEST(PictureFormat, TheContentTellsTheFormat) {
    using pibo::gdi::PictureFormat;
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        PictureFormat format;
    };
    const Case cases[] = {
        {"BM\x10\0"s, PictureFormat::Bmp},
        {"\x89PNG\r\n\x1A\n\0\0"s, PictureFormat::Png},
        {"\xFF\xD8\xFF\xE0"s, PictureFormat::Jpeg},
        {"GIF87a.."s, PictureFormat::Gif},
        {"GIF89a.."s, PictureFormat::Gif},
        {"RIFF\x10\0\0\0WEBPVP8 "s, PictureFormat::WebP},
        {"RIFF\x10\0\0\0WAVEfmt "s, PictureFormat::Unknown},
        {"\x89PNG"s, PictureFormat::Unknown},
        {"\xFF\xD8"s, PictureFormat::Unknown},
        {"GIF90a"s, PictureFormat::Unknown},
        {""s, PictureFormat::Unknown},
    };
    for (const Case& c : cases) {
        const std::span<const BYTE> data(reinterpret_cast<const BYTE*>(c.bytes.data()),
                                         c.bytes.size());
        EXPECT_EQ(pibo::gdi::SniffPictureFormat(data), c.format) << c.bytes;
    }
}

} // namespace
