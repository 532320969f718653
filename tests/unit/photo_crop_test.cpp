// A photo cut to the screen's shape before it is stretched over the window: the largest centred
// part of that shape, so that the stretch keeps faces round.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "parents/photo_crop.h"
#include "parents/photo_import.h"

namespace {

using pibo::parents::CropRect;
using pibo::parents::CropToShape;

struct CropCase {
    const char* name;
    int width, height, shapeWidth, shapeHeight;
    CropRect expected;
};

const CropCase kCases[] = {
    {"wide source: the sides go", 4000, 1000, 16, 9, {1111, 0, 1778, 1000}},
    {"tall phone portrait: top and bottom go", 3000, 4000, 16, 9, {0, 1156, 3000, 1688}},
    {"same shape, other size: all of it", 1280, 720, 1920, 1080, {0, 0, 1280, 720}},
    {"square on a 4:3 screen", 900, 900, 1024, 768, {0, 112, 900, 675}},
    {"one pixel taller than the shape", 16, 10, 16, 9, {0, 0, 16, 9}},
    {"a line of pixels keeps one", 1000, 1, 1, 1000, {499, 0, 1, 1}},
    {"no shape known: all of it", 640, 480, 0, 0, {0, 0, 640, 480}},
};

TEST(PhotoCrop, CutsToTheScreensShapeCentred) {
    for (const CropCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const CropRect crop = CropToShape(c.width, c.height, c.shapeWidth, c.shapeHeight);
        EXPECT_EQ(crop, c.expected)
            << crop.x << "," << crop.y << " " << crop.width << "x" << crop.height;
        // Inside the source, and centred to the pixel.
        EXPECT_GE(crop.x, 0);
        EXPECT_GE(crop.y, 0);
        EXPECT_LE(crop.x + crop.width, c.width);
        EXPECT_LE(crop.y + crop.height, c.height);
        EXPECT_LE(std::abs((c.width - crop.width) - 2 * crop.x), 1);
        EXPECT_LE(std::abs((c.height - crop.height) - 2 * crop.y), 1);
    }
}

// The fitted image keeps the middle of the photo: a wide photo with a green middle third and red
// sides comes out green where the sides were cut, at the screen's size at most.
TEST(PhotoCrop, FittedImageHoldsTheMiddleAtTheScreensSize) {
    QImage wide(900, 300, QImage::Format_RGB32);
    wide.fill(Qt::red);
    for (int y = 0; y < 300; ++y)
        for (int x = 300; x < 600; ++x)
            wide.setPixel(x, y, qRgb(0, 255, 0));
    // A 1:1 screen: the middle 300 by 300, all green.
    const QImage square = pibo::parents::FitToScreen(wide, QSize(200, 200));
    EXPECT_EQ(square.size(), QSize(200, 200));
    for (QPoint p : {QPoint(1, 1), QPoint(198, 198), QPoint(100, 100), QPoint(1, 198)})
        EXPECT_GT(qGreen(square.pixel(p)), 200) << p.x() << "," << p.y();
    // Never scaled up: a screen larger than the cut keeps the cut's pixels.
    EXPECT_EQ(pibo::parents::FitToScreen(wide, QSize(1000, 1000)).size(), QSize(300, 300));
}

} // namespace
