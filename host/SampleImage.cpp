/*
 * Draws a small landscape from formulas and writes it as a TIFF. Each pixel depends on its
 * coordinates alone, so WriteSampleImage can ask SamplePixel for one row at a time and hand it
 * straight to libtiff. Shapes are painted back to front by overwriting one colour, so the order of
 * the tests in SamplePixel decides what covers what.
 */
#include "host/SampleImage.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vantor::host {
namespace {

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Grain from a hash of the position: reproducible, with no state.
double Grain(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The low byte, 0 to 255, maps to -0.5 to 0.5.
  return (h & 0xFF) / 255.0 - 0.5;
}

}  // namespace

void SamplePixel(int x, int y, unsigned char rgb[3]) {
  const double w = kSampleWidth, h = kSampleHeight;
  const double u = x / w, v = y / h;
  // The horizon waves between 0.58 and 0.66 of the height, rows 232 to 264.
  const double horizon = 0.62 + 0.04 * std::sin(u * 6.0);
  Rgb c;
  if (v < horizon) {
    // Sky: deep blue above, pale near the horizon, a warm glow around the sun.
    c = Mix({40, 90, 170}, {200, 220, 235}, v / horizon);
    const double dx = x - 0.78 * w, dy = y - 0.22 * h, d = std::sqrt(dx * dx + dy * dy);
    if (d < 38) {
      c = {255, 225, 120};
    } else {
      // The glow starts at 0.6 on the sun's rim and fades to nothing 38 + 120 = 158 pixels from
      // its centre; max stops the weight going negative beyond that.
      c = Mix(c, {255, 200, 140}, std::max(0.0, 1.0 - (d - 38) / 120) * 0.6);
    }
  } else {
    // Ground: green meadow darkening towards the viewer, with furrows.
    const double t = (v - horizon) / (1.0 - horizon);
    c = Mix({110, 160, 70}, {40, 85, 35}, t);
    c = Mix(c, {90, 70, 40}, 0.15 * (0.5 + 0.5 * std::sin(x * 0.15 + t * 40)));
  }
  // House: a red wall with a window and a dark roof.
  const double wallLeft = 0.18 * w, wallRight = 0.38 * w, wallTop = 0.50 * h, wallBottom = 0.72 * h;
  if (x >= wallLeft && x < wallRight && y >= wallTop && y < wallBottom) {
    c = {180, 50, 40};
    if (x >= 0.24 * w && x < 0.30 * w && y >= 0.55 * h && y < 0.63 * h) c = {230, 230, 190};
  }
  const double roofPeak = 0.36 * h, mid = (wallLeft + wallRight) / 2;
  // The roof's half width grows from 0 at row 144 to 60 + 12 = 72 at row 200, so the eaves stick
  // out 12 pixels past each wall.
  if (y >= roofPeak && y < wallTop && std::fabs(x - mid) < (y - roofPeak) / (wallTop - roofPeak) * (mid - wallLeft + 12))
    c = {70, 45, 40};
  // Trees: dark green discs on trunks.
  for (const double tx : {0.52, 0.60, 0.92}) {
    const double cx = tx * w, cy = 0.52 * h, r = 28;
    if (std::fabs(x - cx) < 4 && y >= cy && y < 0.70 * h) c = {80, 55, 30};
    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) c = Mix({30, 100, 40}, {60, 140, 60}, (y - cy + r) / (2 * r));
  }
  // The same shift of up to 5 goes to all three channels. The clamp is needed because the sun's
  // red of 255 could otherwise leave the byte range.
  const double grain = 10 * Grain(x, y);
  rgb[0] = static_cast<unsigned char>(std::clamp(c.r + grain, 0.0, 255.0));
  rgb[1] = static_cast<unsigned char>(std::clamp(c.g + grain, 0.0, 255.0));
  rgb[2] = static_cast<unsigned char>(std::clamp(c.b + grain, 0.0, 255.0));
}

void WriteSampleImage(const std::string& path) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (!tif) throw std::runtime_error("cannot write " + path);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kSampleWidth);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kSampleHeight);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // The predictor tag belongs to the codec, so libtiff accepts it only once the compression is
  // set.
  TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(kSampleResolution));
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(kSampleResolution));
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, "VantorPrint sample picture");
  std::vector<unsigned char> row(kSampleWidth * 3);
  bool ok = true;
  for (int y = 0; y < kSampleHeight && ok; ++y) {
    for (int x = 0; x < kSampleWidth; ++x) SamplePixel(x, y, &row[x * 3]);
    ok = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) >= 0;
  }
  // Closed before the throw, so a failed row does not leak the handle.
  TIFFClose(tif);
  if (!ok) throw std::runtime_error("cannot write the rows of " + path);
}

}  // namespace vantor::host
