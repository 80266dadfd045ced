// A small RGB picture the dialog draws into: the page preview and the reduced colour image it is
// built from. Width x height pixels, three bytes each, rows top to bottom. Drawing outside the
// picture is clipped, so callers can pass any rectangle.
#pragma once
#include <cstdint>
#include <vector>

namespace vantor {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class PreviewRaster {
 public:
  PreviewRaster() = default;
  PreviewRaster(int width, int height, Rgb fill = {255, 255, 255}) { Resize(width, height, fill); }

  // Negative sizes count as zero.
  void Resize(int width, int height, Rgb fill = {255, 255, 255});
  void Fill(Rgb colour);
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Three bytes per pixel, `Width() * 3` bytes per row.
  const std::vector<uint8_t>& Bytes() const { return rgb_; }

  Rgb Pixel(int x, int y) const;
  void SetPixel(int x, int y, Rgb colour);
  // The rectangle [x, x + width) x [y, y + height).
  void FillRect(int x, int y, int width, int height, Rgb colour);
  // A one-pixel outline of the rectangle, every other pixel set (a dotted pen).
  void DottedRect(int x, int y, int width, int height, Rgb colour);
  // `source` stretched (nearest pixel) onto the rectangle.
  void StretchFrom(const PreviewRaster& source, int x, int y, int width, int height);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> rgb_;
};

}  // namespace vantor
