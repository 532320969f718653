#include "parents/photo_crop.h"

#include <cstdint>

namespace pibo::parents {

CropRect CropToShape(int width, int height, int shapeWidth, int shapeHeight) {
    if (width <= 0 || height <= 0 || shapeWidth <= 0 || shapeHeight <= 0)
        return {0, 0, width > 0 ? width : 0, height > 0 ? height : 0};
    // Compared as cross products in 64 bits: no rounding decides which side is cut.
    const std::int64_t sourceCross = std::int64_t{width} * shapeHeight;
    const std::int64_t shapeCross = std::int64_t{shapeWidth} * height;
    CropRect crop{0, 0, width, height};
    if (sourceCross > shapeCross) { // wider than the screen: cut the sides
        crop.width =
            static_cast<int>((std::int64_t{height} * shapeWidth + shapeHeight / 2) / shapeHeight);
        if (crop.width < 1)
            crop.width = 1;
        crop.x = (width - crop.width) / 2;
    } else if (sourceCross < shapeCross) { // taller: cut top and bottom
        crop.height =
            static_cast<int>((std::int64_t{width} * shapeHeight + shapeWidth / 2) / shapeWidth);
        if (crop.height < 1)
            crop.height = 1;
        crop.y = (height - crop.height) / 2;
    }
    return crop;
}

} // namespace pibo::parents
