/*
 * Checks how many pixels are sent to the printer and which source rows they come from. Each case
 * feeds ComputeOutputSize an image size, resolution and scale and compares the resulting size and
 * steps. SourceRow is then tried on a reduced and an unreduced result.
 */
#include "postscript/OutputGeometry.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// Resolutions are 16.16 fixed point, so the whole number of pixels per inch sits in the upper
// half.
constexpr int32_t Fixed(int ppi) { return ppi << 16; }

struct SizeCase {
  const char* name;
  OutputSizeInputs in;
  int32_t width, height;
  bool reduced;
  double hStep, vStep;  // checked only for reduced axes
};

// Printing at half scale doubles the effective resolution: 300 / 0.5 = 600 against a model of 300,
// so the image is halved. With an odd width, 1001 becomes 500 and the step is 1001 / 500 = 2.002,
// which spreads the leftover pixel over the row.
const SizeCase kCases[] = {
    {"HighResolutionImageHalved", {1.0, 1001, 601, Fixed(1200), Fixed(1200), 600, false}, 500, 300, true, 1001 / 500.0,
     601 / 300.0},
    {"EvenImageStepsOfTwo", {1.0, 1000, 600, Fixed(1200), Fixed(1200), 600, false}, 500, 300, true, 2.0, 2.0},
    {"FastPreviewHalvesALowResolutionImage", {1.0, 720, 360, Fixed(72), Fixed(72), 600, true}, 360, 180, true, 2.0, 2.0},
    {"HalfScaleDoublesTheResolution", {0.5, 900, 300, Fixed(300), Fixed(300), 300, false}, 450, 150, true, 2.0, 2.0},
    {"LowResolutionImageUntouched", {1.0, 720, 360, Fixed(72), Fixed(72), 300, false}, 720, 360, false, 1.0, 1.0},
    {"OnlyTheFinerAxisReduced", {1.0, 800, 400, Fixed(1200), Fixed(300), 600, false}, 400, 400, true, 2.0, 1.0},
    // A one-pixel image cannot shrink to nothing: there would be no row to send.
    {"NeverBelowOnePixel", {1.0, 1, 1, Fixed(1200), Fixed(1200), 600, false}, 1, 1, true, 1.0, 1.0},
};

class OutputSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(OutputSizeTest, ComputesPixelsSent) {
  const SizeCase& c = GetParam();
  const OutputGeometry g = ComputeOutputSize(c.in);
  EXPECT_EQ(g.outputWidth, c.width);
  EXPECT_EQ(g.outputHeight, c.height);
  EXPECT_EQ(g.reduced, c.reduced);
  if (g.ReducesWidth()) {
    EXPECT_DOUBLE_EQ(g.horizontalStep, c.hStep);
  }
  if (g.ReducesHeight()) {
    EXPECT_DOUBLE_EQ(g.verticalStep, c.vStep);
  }
  EXPECT_DOUBLE_EQ(g.effectiveHRes, (c.in.imageHResFixed >> 16) / c.in.scale);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputSizeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputSizeTest, SourceRowsFollowTheVerticalStep) {
  const OutputGeometry g = ComputeOutputSize({1.0, 1000, 600, Fixed(1200), Fixed(1200), 600, false});
  EXPECT_EQ(g.SourceRow(0), 0);
  EXPECT_EQ(g.SourceRow(1), 2);
  // The last output row, 299 x 2 = 598, stays inside the 600 source rows.
  EXPECT_EQ(g.SourceRow(299), 598);
  const OutputGeometry same = ComputeOutputSize({1.0, 100, 100, Fixed(72), Fixed(72), 300, false});
  EXPECT_EQ(same.SourceRow(57), 57);
}

}  // namespace
}  // namespace vantor
