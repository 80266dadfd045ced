// The surface the plug-in's colour preview draws into through displayPixels: an RGB raster the
// host keeps, grown to whatever the plug-in draws, and written as a PNG on request.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/ExportRecord.h"

namespace vantor::host {

class PreviewRaster {
 public:
  // The palette of Indexed images (the record's LUTs).
  void SetPalette(const uint8_t* red, const uint8_t* green, const uint8_t* blue);

  // Draws the part `area` of `source` with its top-left corner at (row, column). Returns 0, or
  // -50 (bad parameter) for a mode it cannot show or an area outside the source. `surface` is
  // the plug-in's drawing surface (displayPixels' platform context): drawing on another surface
  // than the last one starts a new picture, so the picture kept is the last surface drawn, the
  // page preview the dialog composes after the colour rows it is made of.
  int16_t Draw(const VPixelMap& source, const VRect16& area, int32_t row, int32_t column,
               const void* surface = nullptr);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Red, green, blue of one pixel (white where nothing was drawn).
  const uint8_t* Pixel(int x, int y) const { return &rgb_[(static_cast<size_t>(y) * stride_ + x) * 3]; }

  // Throws std::runtime_error naming the file when it cannot be written or nothing was drawn.
  void WritePng(const std::string& path) const;

 private:
  bool Grow(int width, int height);

  int width_ = 0;   // the area drawn so far
  int height_ = 0;
  int stride_ = 0;  // the allocated area
  int rows_ = 0;
  std::vector<uint8_t> rgb_;
  const void* surface_ = nullptr;
  uint8_t red_[256] = {}, green_[256] = {}, blue_[256] = {};
};

}  // namespace vantor::host
