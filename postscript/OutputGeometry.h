// How many pixels per row and how many rows a job sends: an image whose resolution on paper
// exceeds what the printer can use is reduced before it is sent.
#pragma once
#include <cstdint>

namespace vantor {

struct OutputSizeInputs {
  double scale = 1.0;            // PrintSettings::dScale
  int32_t imageWidth = 0;        // the host's pixel counts
  int32_t imageHeight = 0;
  int32_t imageHResFixed = 0;    // the host's resolutions, 16.16 pixels per inch
  int32_t imageVResFixed = 0;
  int32_t modelResolution = 0;   // the model's device dots per inch (its horizontal resolution)
  bool fastPreview = false;      // the model sends at most half its resolution
};

struct OutputGeometry {
  int32_t outputWidth = 0;       // pixels per row actually sent
  int32_t outputHeight = 0;      // rows actually sent
  bool reduced = false;          // either count is smaller than the image's
  double horizontalStep = 1.0;   // source pixels per output pixel, when the width is reduced
  double verticalStep = 1.0;     // source rows per output row, when the height is reduced
  double effectiveHRes = 0.0;    // image resolution divided by the scale: pixels per inch on paper
  double effectiveVRes = 0.0;

  int32_t imageWidth = 0;        // the image's own counts
  int32_t imageHeight = 0;

  // Rows are thinned by the row requests and each row by the horizontal reduction.
  bool ReducesWidth() const { return reduced && outputWidth < imageWidth; }
  bool ReducesHeight() const { return reduced && outputHeight < imageHeight; }
  // The host row that output row `row` is taken from.
  int32_t SourceRow(int32_t row) const {
    return ReducesHeight() ? static_cast<int32_t>(row * verticalStep) : row;
  }
};

OutputGeometry ComputeOutputSize(const OutputSizeInputs& in);

// A host resolution (16.16 pixels per inch) a job can be printed at: 1 ppi or more. Zero, a
// negative value or a fraction of a pixel per inch (a file's 0.00001 ppi reaches the job as 0)
// would give an image of infinite or absurd size; the job then uses kDefaultResolutionFixed,
// the resolution of an image that has none.
bool IsPrintableResolution(int32_t fixed);
constexpr int32_t kDefaultResolutionFixed = 72 << 16;

}  // namespace vantor
