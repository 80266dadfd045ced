// Builds complete print jobs in the tests the way the print job flow does: prolog, page setup
// (fragments 32000, 32001, 32002), the encoded rows band by band and plane by plane, the end
// marks and the trailer. Also the page a printer should print for such a job.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "postscript/PrologFields.h"
#include "tests/support/Ghostscript.h"

namespace vantor::test {

// An image as the host holds it: rows of interleaved planes, 1 byte per sample (2, little-endian,
// for the 16-bit modes), Bitmap rows one bit per pixel.
struct HostImage {
  int16_t mode = 1;
  int32_t width = 0;
  int32_t height = 0;
  double resolution = 72.0;  // pixels per inch, both axes
  std::vector<uint8_t> bytes;
  std::array<uint8_t, 256> red{}, green{}, blue{};  // Indexed palette

  int Planes() const;
  size_t RowBytes() const;
  const uint8_t* Row(int32_t y) const { return bytes.data() + RowBytes() * y; }
};

// A photographic-like test image with smooth areas, noise, edges and flat runs.
HostImage MakeTestImage(int16_t mode, int32_t width, int32_t height, uint32_t seed = 1);

struct JobOptions {
  bool ascii85 = false;
  bool pack = false;
  bool center = true;
  bool landscape = false;
  bool calibratedRgb = false;
  int rows = 1;
  int columns = 1;
  double separationInches = 0;
  double scale = 1.0;
  int32_t modelResolution = 72;
  bool fastPreview = false;
  // Portrait paper in points; the imageable area is the whole sheet.
  double paperWidth = 0;
  double paperHeight = 0;
  std::array<int32_t, 10> monitor{};
};

// Fixed 16.16 value whose converted value is exactly thousandths / 1000.
int32_t FixedFromThousandths(int thousandths);

std::string BuildJob(const HostImage& image, const JobOptions& options);

// The setup text between the prolog and the image data: fragments 32000, 32001 and 32002.
std::string PageSetupFrame();

// Where each copy of the image lands, in device pixels from the lower left of the user space.
struct Placement {
  int x = 0;
  int y = 0;
};
std::vector<Placement> ExpectedPlacements(const HostImage& image, const JobOptions& options, int dpi);

}  // namespace vantor::test
