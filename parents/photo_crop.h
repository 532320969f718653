// The part of a photo that fills a screen: the largest centred rectangle of the screen's shape.
// The program stretches an own picture over the whole window, so a photo of another shape would
// come out squeezed; cut to the screen's shape first, faces stay round.
#pragma once

namespace pibo::parents {

struct CropRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const CropRect&) const = default;
};

// The centred crop of a `width` by `height` source to the shape `shapeWidth` by `shapeHeight`.
// An empty source or shape gives the whole source.
CropRect CropToShape(int width, int height, int shapeWidth, int shapeHeight);

} // namespace pibo::parents
