#pragma once

namespace Platform {

// A rectangle of pixels; x to the right and y downwards from the top-left pixel.
struct PixelRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    // Whether it lies wholly inside an image of that size (and is not empty).
    bool FitsIn(int width, int height) const {
        return Width > 0 && Height > 0 && X >= 0 && Y >= 0 && X <= width - Width && Y <= height - Height;
    }
};

} // namespace Platform
