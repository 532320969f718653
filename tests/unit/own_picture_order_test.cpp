// Which of a key's own picture files the view shows: the first of its names that loads, in the
// order bitmap, PNG, JPEG (.jpg, .jpeg), WebP, GIF, each ending small before capital; and a file
// changed or replaced is shown as it is now at the next key press.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/gdi/picture_file.h"
#include "platform/qt/gdi_toolkit.h"
#include "tests/support/bmp_fixtures.h"
#include "tests/support/picture_fixtures.h"
#include "tests/unit/view_fixture.h"

namespace {

using view_test::ViewFixture;

class OwnPictureOrder : public testing::Test {
protected:
    static void SetUpTestSuite() { static const pibo::qt::GdiToolkit toolkit; }
    void SetUp() override {
        pibo::gdi::KeptPictures().Clear();
        f.view->m_strPictureDir = CString((dir.path().toStdString() + "/").c_str());
        f.view->m_bOwnPictures = TRUE;
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // The size of the picture key `key` shows, after a fresh press.
    SIZE Press(UINT key) {
        f.Send(WM_KEYDOWN, key);
        f.Send(WM_KEYUP, key, 1, 0xC000);
        return BitmapSize(f.view->m_dib);
    }

    QTemporaryDir dir;
    ViewFixture f;
};

QByteArray Bmp(int width, int height) {
    const std::vector<BYTE> bytes =
        bmp_fixtures::BmpFile(bmp_fixtures::TrueColorPicture(width, height, 24));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// Each name a size of its own; taking the shown one away shows the next in the order, and the
// built-in picture (250 by 250) after the last.
TEST_F(OwnPictureOrder, TheFirstNameThatLoadsIsShownBitmapFirst) {
    struct Name {
        const char* file;
        QByteArray bytes;
        LONG width;
    };
    const Name names[] = {
        {"A.bmp", Bmp(20, 10), 20},
        {"A.BMP", Bmp(22, 10), 22},
        {"A.png", picture_fixtures::Written("png", QSize(24, 10)), 24},
        {"A.PNG", picture_fixtures::Written("png", QSize(26, 10)), 26},
        {"A.jpg", picture_fixtures::Written("jpeg", QSize(28, 10)), 28},
        {"A.JPG", picture_fixtures::Written("jpeg", QSize(30, 10)), 30},
        {"A.jpeg", picture_fixtures::Written("jpeg", QSize(32, 10)), 32},
        {"A.JPEG", picture_fixtures::Written("jpeg", QSize(34, 10)), 34},
        {"A.webp", picture_fixtures::Written("webp", QSize(36, 10)), 36},
        {"A.WEBP", picture_fixtures::Written("webp", QSize(38, 10)), 38},
        {"A.gif", picture_fixtures::AnimatedGif(QSize(40, 10)), 40},
        {"A.GIF", picture_fixtures::AnimatedGif(QSize(42, 10)), 42},
    };
    for (const Name& n : names)
        Write(n.file, n.bytes);
    for (const Name& n : names) {
        SCOPED_TRACE(n.file);
        EXPECT_EQ(Press('A').cx, n.width);
        ASSERT_TRUE(QFile::remove(Path(n.file)));
    }
    EXPECT_EQ(Press('A').cx, 250);
    EXPECT_EQ(f.view->m_nPictureId, 129);
}

// A name that does not load (broken, hostile, not a picture) passes the key on to the next one.
TEST_F(OwnPictureOrder, ANameThatDoesNotLoadGivesWayToTheNext) {
    Write("B.bmp", QByteArray("BM\0\1\2", 5));
    Write("B.png", picture_fixtures::PngClaiming(QSize(30000, 30000)));
    Write("B.jpg", QByteArray("not a picture"));
    Write("B.webp", picture_fixtures::Written("webp", QSize(36, 10)));
    EXPECT_EQ(Press('B').cx, 36);
    Write("7.gif", picture_fixtures::GifClaiming(QSize(65535, 65535)));
    EXPECT_EQ(Press('7').cx, 250);
    EXPECT_EQ(f.view->m_nPictureId, 162);
}

// Rewritten in place, replaced by another file with the same time and size, or a refused file
// mended: the next press shows the file as it is now.
TEST_F(OwnPictureOrder, AChangedFileIsShownAtTheNextPress) {
    Write("K.jpg", picture_fixtures::Written("jpeg", QSize(64, 48), 90));
    EXPECT_EQ(Press('K').cx, 64);
    EXPECT_EQ(Press('K').cx, 64);

    Write("K.jpg", picture_fixtures::Written("jpeg", QSize(40, 30), 90));
    EXPECT_EQ(Press('K').cx, 40);

    // Same length and modification time, another file renamed over it (a PNG ignores what
    // follows its end).
    QByteArray same = picture_fixtures::Written("png", QSize(40, 30));
    QByteArray other = picture_fixtures::Written("png", QSize(30, 40));
    const qsizetype length = std::max(same.size(), other.size());
    same.resize(length, '\0');
    other.resize(length, '\0');
    Write("L.png", same);
    EXPECT_EQ(Press('L').cx, 40);
    struct stat before {};
    ASSERT_EQ(stat(Path("L.png").toLocal8Bit().constData(), &before), 0);
    Write("next.png", other);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, Path("next.png").toLocal8Bit().constData(), times, 0), 0);
    ASSERT_EQ(std::rename(Path("next.png").toLocal8Bit().constData(),
                          Path("L.png").toLocal8Bit().constData()),
              0);
    EXPECT_EQ(Press('L').cx, 30);

    Write("M.png", picture_fixtures::PngClaiming(QSize(30000, 30000)));
    EXPECT_EQ(Press('M').cx, 250);
    Write("M.png", picture_fixtures::Written("png", QSize(50, 20)));
    EXPECT_EQ(Press('M').cx, 50);
}

} // namespace
