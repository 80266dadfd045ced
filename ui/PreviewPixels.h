// One pixel of a row the host delivered, as the colour preview shows it. Rows come with their
// planes interleaved (all samples of a pixel together); 16-bit samples are little-endian.
#pragma once
#include <cstdint>

#include "ui/PreviewRaster.h"

namespace vantor {

// Planes the colour preview asks for in `imageMode`, or 0 when the mode gets no colour preview
// (Indexed images, and modes without a defined look on screen).
int PreviewPlaneCount(int16_t imageMode);
// Bytes from one pixel to the next in a delivered row (0 for Bitmap, which packs 8 per byte).
int PreviewPixelBytes(int16_t imageMode);
// Pixel `x` of `row` in `imageMode` (one of the modes PreviewPlaneCount accepts).
Rgb PreviewPixel(const uint8_t* row, int x, int16_t imageMode);

}  // namespace vantor
