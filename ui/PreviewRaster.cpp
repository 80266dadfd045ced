/*
 * Keeps a picture as one packed array of RGB bytes and draws rectangles, dotted outlines and
 * nearest-pixel copies into it. Resize sets the dimensions and the buffer together, so the index
 * arithmetic elsewhere holds. The shape methods all draw through SetPixel, which drops coordinates
 * outside the picture.
 */
#include "ui/PreviewRaster.h"

#include <algorithm>

namespace vantor {

void PreviewRaster::Resize(int width, int height, Rgb fill) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Widened to size_t before multiplying, so a large picture does not overflow int. The old pixels
  // are discarded.
  rgb_.assign(static_cast<size_t>(width_) * height_ * 3, 0);
  Fill(fill);
}

void PreviewRaster::Fill(Rgb colour) {
  for (size_t i = 0; i + 2 < rgb_.size(); i += 3) {
    rgb_[i] = colour.r;
    rgb_[i + 1] = colour.g;
    rgb_[i + 2] = colour.b;
  }
}

Rgb PreviewRaster::Pixel(int x, int y) const {
  // Reading outside the picture gives black, the default Rgb.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const uint8_t* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
  return {p[0], p[1], p[2]};
}

void PreviewRaster::SetPixel(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
}

void PreviewRaster::FillRect(int x, int y, int width, int height, Rgb colour) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  // The end counts from the unclipped x: x = -3 with width 10 paints columns 0 to 6.
  const int x1 = std::min(width_, x + std::max(0, width)), y1 = std::min(height_, y + std::max(0, height));
  for (int row = y0; row < y1; ++row)
    for (int col = x0; col < x1; ++col) SetPixel(col, row, colour);
}

void PreviewRaster::DottedRect(int x, int y, int width, int height, Rgb colour) {
  if (width <= 0 || height <= 0) return;
  const int right = x + width - 1, bottom = y + height - 1;
  // Dots start at the left corner: width 4 sets columns x and x + 2.
  for (int col = x; col <= right; col += 2) {
    SetPixel(col, y, colour);
    SetPixel(col, bottom, colour);
  }
  for (int row = y; row <= bottom; row += 2) {
    SetPixel(x, row, colour);
    SetPixel(right, row, colour);
  }
}

void PreviewRaster::StretchFrom(const PreviewRaster& source, int x, int y, int width, int height) {
  if (source.IsEmpty() || width <= 0 || height <= 0) return;
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(width_, x + width), y1 = std::min(height_, y + height);
  for (int row = y0; row < y1; ++row) {
    // Measured from the unclipped edge, so a cut copy keeps its scale: at height 100, offset 99
    // reads row 49 of 50.
    const int sy = static_cast<int>(static_cast<long long>(row - y) * source.height_ / height);
    for (int col = x0; col < x1; ++col) {
      const int sx = static_cast<int>(static_cast<long long>(col - x) * source.width_ / width);
      SetPixel(col, row, source.Pixel(sx, sy));
    }
  }
}

}  // namespace vantor
