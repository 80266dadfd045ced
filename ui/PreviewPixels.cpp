/*
 * Turns one pixel of a row delivered by the host into the RGB colour the colour preview shows.
 * CPreviewButton::BuildColorBitmap asks PreviewPlaneCount which planes to request, then calls
 * PreviewPixel for each column of its bitmap; PreviewPixelBytes gives both the distance between
 * pixels. Nothing is kept between calls and x is not checked, so the caller must keep it inside
 * the row.
 */
#include "ui/PreviewPixels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "hostapi/ExportRecord.h"

namespace vantor {

namespace {

uint8_t ToByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L)); }

double Companded(double linear) {
  // Lab colours outside the sRGB gamut leave the matrix below 0 or above 1 and are cut off here.
  linear = std::clamp(linear, 0.0, 1.0);
  // The sRGB curve: a straight line near black, a power above it; linear 0.5 gives about 0.735.
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// The editor's Lab encoding (L 0-255 for 0-100, a and b offset by 128) to sRGB, white D65.
Rgb LabToRgb(uint8_t l8, uint8_t a8, uint8_t b8) {
  const double l = l8 * 100.0 / 255.0, a = a8 - 128.0, b = b8 - 128.0;
  const double fy = (l + 16.0) / 116.0, fx = fy + a / 500.0, fz = fy - b / 200.0;
  auto inverse = [](double f) { return f > 6.0 / 29.0 ? f * f * f : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (f - 4.0 / 29.0); };
  const double x = 0.95047 * inverse(fx), y = inverse(fy), z = 1.08883 * inverse(fz);
  const double r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
  const double g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
  const double bl = 0.0557 * x - 0.2040 * y + 1.0570 * z;
  return {ToByte(Companded(r)), ToByte(Companded(g)), ToByte(Companded(bl))};
}

}  // namespace

int PreviewPlaneCount(int16_t imageMode) {
  switch (imageMode) {
    case kModeBitmap:
    case kModeGrayscale:
    case kModeGray16: return 1;
    case kModeRGB:
    case kModeLab:
    case kModeRGB48: return 3;
    case kModeCMYK: return 4;
    default: return 0;  // Indexed and the modes the preview cannot show
  }
}

int PreviewPixelBytes(int16_t imageMode) {
  switch (imageMode) {
    case kModeBitmap: return 0;
    case kModeGray16: return 2;
    case kModeRGB48: return 6;
    default: return PreviewPlaneCount(imageMode);
  }
}

Rgb PreviewPixel(const uint8_t* row, int x, int16_t imageMode) {
  // For Bitmap the distance is 0, so p stays at the row's start and that case indexes row itself.
  const uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * PreviewPixelBytes(imageMode);
  switch (imageMode) {
    case kModeBitmap: {
      // The leftmost pixel is the top bit: x = 10 reads bit 5 of byte 1. A set bit is black.
      const bool black = (row[x / 8] >> (7 - x % 8)) & 1;
      const uint8_t v = black ? 0 : 255;
      return {v, v, v};
    }
    case kModeGrayscale: return {p[0], p[0], p[0]};
    // The second byte is the high one; 0x80FF shows as 128.
    case kModeGray16: return {p[1], p[1], p[1]};
    case kModeRGB: return {p[0], p[1], p[2]};
    case kModeRGB48: return {p[1], p[3], p[5]};
    case kModeCMYK: {
      // Inverted samples (255 = no ink): each channel is the product of two coverages.
      const int k = p[3];
      // 128 with k = 128 gives 64.
      return {static_cast<uint8_t>(p[0] * k / 255), static_cast<uint8_t>(p[1] * k / 255),
              static_cast<uint8_t>(p[2] * k / 255)};
    }
    case kModeLab: return LabToRgb(p[0], p[1], p[2]);
    default: return {176, 176, 176};
  }
}

}  // namespace vantor
