/*
 * Keeps an RGB picture that grows as pieces are drawn into it. Each draw checks the request, makes
 * room through Grow, then converts the source pixels one by one to 8-bit RGB according to the
 * image mode. Indexed pixels go through the stored palette, so it has to be set before they are
 * drawn. The drawn size and the allocated size are tracked apart, and pixels are addressed by the
 * allocated width.
 */
#include "host/PreviewRaster.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace vantor::host {
namespace {

// A preview is the size of a dialog's picture box; anything larger is a bad request.
constexpr int kMaxSide = 8192;

uint8_t ToByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L)); }

// The sRGB transfer curve. Lab colours outside the sRGB gamut arrive below 0 or above 1 and are
// clipped channel by channel.
double Encode(double linear) {
  linear = std::clamp(linear, 0.0, 1.0);
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// Lab (the editor's bytes) to sRGB through XYZ with the D65 white.
void LabToRgb(uint8_t l8, uint8_t a8, uint8_t b8, uint8_t* rgb) {
  // Lightness 255 stands for 100, and a and b have their zero at 128, so the bytes 255, 128, 128
  // give fx = fy = fz = 1, which is white.
  const double l = l8 * 100.0 / 255.0, a = a8 - 128.0, b = b8 - 128.0;
  const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
  auto inverse = [](double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); };
  const double x = 0.95047 * inverse(fx), y = inverse(fy), z = 1.08883 * inverse(fz);
  rgb[0] = ToByte(Encode(3.2406 * x - 1.5372 * y - 0.4986 * z));
  rgb[1] = ToByte(Encode(-0.9689 * x + 1.8758 * y + 0.0415 * z));
  rgb[2] = ToByte(Encode(0.0557 * x - 0.2040 * y + 1.0570 * z));
}

}  // namespace

void PreviewRaster::SetPalette(const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
  std::memcpy(red_, red, 256);
  std::memcpy(green_, green, 256);
  std::memcpy(blue_, blue, 256);
}

bool PreviewRaster::Grow(int width, int height) {
  if (width > kMaxSide || height > kMaxSide) return false;
  if (width > stride_ || height > rows_) {
    // Capacity at least doubles, so a preview drawn row by row reallocates only a few times.
    const int newStride = width > stride_ ? std::min(kMaxSide, std::max(width, stride_ * 2)) : stride_;
    // With 100 rows allocated, a request for 101 gives 200.
    const int newRows = height > rows_ ? std::min(kMaxSide, std::max(height, rows_ * 2)) : rows_;
    // Filled with white, so that places never drawn read as blank paper.
    std::vector<uint8_t> grown(static_cast<size_t>(newStride) * newRows * 3, 255);
    // Rows are copied one at a time because their distance changes with the stride.
    for (int y = 0; y < height_; ++y)
      std::memcpy(&grown[static_cast<size_t>(y) * newStride * 3], &rgb_[static_cast<size_t>(y) * stride_ * 3],
                  static_cast<size_t>(width_) * 3);
    rgb_.swap(grown);
    stride_ = newStride;
    rows_ = newRows;
  }
  width_ = std::max(width_, width);
  height_ = std::max(height_, height);
  return true;
}

int16_t PreviewRaster::Draw(const VPixelMap& source, const VRect16& area, int32_t row, int32_t column,
                            const void* surface) {
  constexpr int16_t kBadParameter = -50;
  // The buffer keeps its capacity but is whitened, or the old picture would show through around
  // the new one. This comes before the checks, so even an empty area on a new surface clears the
  // picture.
  if (surface != surface_) {
    surface_ = surface;
    width_ = height_ = 0;
    std::fill(rgb_.begin(), rgb_.end(), 255);
  }
  const int rows = area.bottom - area.top, columns = area.right - area.left;
  if (rows <= 0 || columns <= 0) return 0;
  if (!source.baseAddr || row < 0 || column < 0 || area.top < source.bounds.top || area.left < source.bounds.left ||
      area.bottom > source.bounds.bottom || area.right > source.bounds.right)
    return kBadParameter;
  if (!Grow(column + columns, row + rows)) return kBadParameter;

  const auto* base = static_cast<const uint8_t*>(source.baseAddr);
  const bool wide = source.imageMode == kModeGray16 || source.imageMode == kModeRGB48;
  for (int y = 0; y < rows; ++y) {
    const uint8_t* line = base + static_cast<ptrdiff_t>(area.top - source.bounds.top + y) * source.rowBytes;
    for (int x = 0; x < columns; ++x) {
      const int sx = area.left - source.bounds.left + x;
      uint8_t* out = &rgb_[(static_cast<size_t>(row + y) * stride_ + column + x) * 3];
      // Sample p of this pixel, its high byte for the 16-bit modes (little-endian).
      auto sample = [&](int p) {
        // Separate steps for pixels and planes serve both layouts: interleaved 8-bit RGB has
        // colBytes 3 and planeBytes 1, planar data has colBytes 1 and the size of a plane.
        const uint8_t* s = line + static_cast<ptrdiff_t>(sx) * source.colBytes + static_cast<ptrdiff_t>(p) * source.planeBytes;
        return wide ? s[1] : s[0];
      };
      switch (source.imageMode) {
        case kModeBitmap: {
          // The leftmost pixel is the highest bit: sx = 10 reads byte 1 shifted right by 5.
          const bool black = line[sx / 8] >> (7 - sx % 8) & 1;
          out[0] = out[1] = out[2] = black ? 0 : 255;
          break;
        }
        case kModeGrayscale:
        case kModeGray16:
          out[0] = out[1] = out[2] = sample(0);
          break;
        case kModeIndexed: {
          const uint8_t i = sample(0);
          out[0] = red_[i];
          out[1] = green_[i];
          out[2] = blue_[i];
          break;
        }
        case kModeRGB:
        case kModeRGB48:
          for (int p = 0; p < 3; ++p) out[p] = sample(p);
          break;
        case kModeCMYK: {
          // Inverted samples: 255 is no ink, so each channel is the product of two coverages.
          const int k = sample(3);
          // A colour sample of 128 with k = 128 gives 64; k = 255 leaves the colour as it is.
          for (int p = 0; p < 3; ++p) out[p] = static_cast<uint8_t>(sample(p) * k / 255);
          break;
        }
        case kModeLab:
          LabToRgb(sample(0), sample(1), sample(2), out);
          break;
        default:
          return kBadParameter;
      }
    }
  }
  return 0;
}

}  // namespace vantor::host
