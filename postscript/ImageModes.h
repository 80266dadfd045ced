// The host's image mode codes that the module prints, and their planes per pixel.
#pragma once
#include <cstdint>

namespace vantor::imagemode {

constexpr int16_t kBitmap = 0;
constexpr int16_t kGrayscale = 1;
constexpr int16_t kIndexed = 2;
constexpr int16_t kRgb = 3;
constexpr int16_t kCmyk = 4;
constexpr int16_t kLab = 9;
constexpr int16_t kGray16 = 10;
constexpr int16_t kRgb48 = 11;

// Planes per pixel of a printable mode; -1 for the others.
constexpr int PlanesOf(int16_t mode) {
  switch (mode) {
    case kBitmap: case kGrayscale: case kIndexed: case kGray16: return 1;
    case kRgb: case kLab: case kRgb48: return 3;
    case kCmyk: return 4;
    default: return -1;
  }
}

constexpr bool IsSixteenBit(int16_t mode) { return mode == kGray16 || mode == kRgb48; }

}  // namespace vantor::imagemode
