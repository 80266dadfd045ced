// Small image files written with libtiff, libpng and libjpeg for the reader tests, and the
// sample pattern they carry.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantor::host::test {

// The file sample of plane `s` at (x, y): distinct per pixel and plane, wrapping at `max`.
uint16_t Pattern(int x, int y, int s, uint32_t max);

struct TiffSpec {
  int width = 17;
  int height = 11;
  int samples = 1;  // samples per pixel, extra samples included
  int bits = 8;
  int photometric = 1;  // PHOTOMETRIC_MINISBLACK
  bool separate = false;
  int rowsPerStrip = 4;
  int tileSize = 0;  // nonzero: tiled, square tiles of this size
  int compression = 1;
  int extraSamples = 0;  // trailing samples marked as associated alpha
  int sampleFormat = 1;
  std::optional<double> xResolution, yResolution;
  int resolutionUnit = 2;  // RESUNIT_INCH
  std::vector<uint16_t> colormap;  // 3 x 2^bits entries for palette images
  int orientation = 0;  // the Orientation tag; 0: none
  int pages = 1;        // page n (from 0) holds Pattern shifted by n x 7 columns
};

// Writes a TIFF whose sample s of pixel (x, y) is Pattern(x, y, s, 2^bits); for 1-bit images
// the bit of pixel (x, y) is Pattern(x, y, 0, 2).
void WriteTiff(const std::string& path, const TiffSpec& spec);

struct PngSpec {
  int width = 13;
  int height = 9;
  int colorType = 0;  // PNG_COLOR_TYPE_GRAY
  int depth = 8;
  bool interlaced = false;
  std::optional<uint32_t> pixelsPerMetre;
  int paletteSize = 0;
};
// Sample s of pixel (x, y) is Pattern(x, y, s, 2^depth) (palette: the index); palette entry i
// is (i, 255 - i, i / 2).
void WritePng(const std::string& path, const PngSpec& spec);

struct JpegSpec {
  int width = 24;
  int height = 16;
  int components = 3;  // 1 grey, 3 RGB, 4 CMYK
  int densityUnit = 0;  // 0 none, 1 per inch, 2 per cm
  int density = 72;
  bool progressive = false;
  int exifOrientation = 0;  // an APP1 Exif segment with this Orientation; 0: none
};
// A smooth picture (lossy compression keeps it close): sample s of (x, y) = JpegPattern.
void WriteJpeg(const std::string& path, const JpegSpec& spec);
uint8_t JpegPattern(int x, int y, int s);

}  // namespace vantor::host::test
