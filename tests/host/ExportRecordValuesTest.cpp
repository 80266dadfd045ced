// Values the host puts into the export record for the plug-in to read back: resolutions and
// monitor figures as 16.16 fixed point, and the preview the plug-in draws through displayPixels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/Fixed.h"
#include "host/ExportSession.h"
#include "host/ImageFile.h"
#include "host/PreviewRaster.h"
#include "tests/support/TestSupport.h"

namespace vantor::host {
namespace {

// The plug-in reads three decimals, truncated, with 65535 as the divisor: the host's value
// must survive that, not come back 0.001 short.
TEST(ToFixed, ReadsBackAsTheValueToThreeDecimals) {
  // The expected value is rounded, not truncated: 0.3127 has to come back as 0.313, though cutting
  // it at three decimals would give 0.312.
  for (double v : {72.0, 150.0, 300.0, 150.01, 101.6, 2.2, 0.64, 0.33, 0.3127, 0.329, 0.06, 0.999, 1.0005, 32767.0})
    EXPECT_DOUBLE_EQ(FixedToDouble(ToFixed(v)), std::round(v * 1000) / 1000) << v;
  EXPECT_EQ(ToFixed(72.0), 72 << 16);
  EXPECT_EQ(ToFixed(0.0), 0);
  // A negative value becomes 0 instead of a negative fixed-point number.
  EXPECT_EQ(ToFixed(-5.0), 0);
}

// One source pixel, the layout that describes it and the colour the preview must show. `samples`
// includes filler bytes where the planes lie apart, and planeBytes is the step from one sample to
// the next.
struct PixelCase {
  const char* name;
  int16_t mode;
  std::vector<uint8_t> samples;  // one pixel as the plug-in hands it over
  int colBytes, planeBytes;
  uint8_t r, g, b;
};

// GoogleTest finds this overload by the argument's type and shows the case name instead of the
// struct's raw bytes.
void PrintTo(const PixelCase& c, std::ostream* out) { *out << c.name; }

// The values pin down the conventions. A bitmap pixel is the top bit, so 0x7F is white although
// its other bits are set. In 16-bit samples the second byte is the high one. CMYK is stored with
// 255 as no ink, the reverse of ExpectedPixel. The 99s are filler that must not show up in the
// result.
const PixelCase kPixelCases[] = {
    {"BitmapSetIsBlack", kModeBitmap, {0x80}, 1, 1, 0, 0, 0},
    {"BitmapClearIsWhite", kModeBitmap, {0x7F}, 1, 1, 255, 255, 255},
    {"Grayscale", kModeGrayscale, {90}, 1, 1, 90, 90, 90},
    {"Gray16HighByte", kModeGray16, {0xFF, 0x80}, 2, 2, 0x80, 0x80, 0x80},
    {"IndexedThroughPalette", kModeIndexed, {3}, 1, 1, 3, 252, 6},
    {"RgbInterleaved", kModeRGB, {10, 20, 30}, 3, 1, 10, 20, 30},
    {"RgbOnePlaneApart", kModeRGB, {10, 99, 20, 99, 30}, 1, 2, 10, 20, 30},
    {"Rgb48HighBytes", kModeRGB48, {0, 10, 0, 20, 0, 30}, 6, 2, 10, 20, 30},
    {"CmykNoInkIsWhite", kModeCMYK, {255, 255, 255, 255}, 4, 1, 255, 255, 255},
    {"CmykFullBlack", kModeCMYK, {255, 255, 255, 0}, 4, 1, 0, 0, 0},
    {"CmykCyan", kModeCMYK, {0, 255, 255, 255}, 4, 1, 0, 255, 255},
    {"LabWhite", kModeLab, {255, 128, 128}, 3, 1, 255, 255, 255},
    {"LabBlack", kModeLab, {0, 128, 128}, 3, 1, 0, 0, 0},
};

class PreviewPixelTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PreviewPixelTest, DrawsTheModesColour) {
  const PixelCase& c = GetParam();
  PreviewRaster raster;
  uint8_t red[256], green[256], blue[256];
  // The three ramps differ, so swapped channels would be noticed: index 3 gives 3, 252, 6.
  for (int i = 0; i < 256; ++i) {
    red[i] = static_cast<uint8_t>(i);
    green[i] = static_cast<uint8_t>(255 - i);
    blue[i] = static_cast<uint8_t>(2 * i);
  }
  raster.SetPalette(red, green, blue);
  std::vector<uint8_t> pixel = c.samples;
  VPixelMap map{1, {0, 0, 1, 1}, c.mode, static_cast<int32_t>(pixel.size()), c.colBytes, c.planeBytes, pixel.data()};
  const VRect16 area{0, 0, 1, 1};
  // Drawing a single pixel at row 2, column 3 makes the raster just large enough to hold it, 4
  // wide and 3 high.
  ASSERT_EQ(raster.Draw(map, area, 2, 3), 0);
  ASSERT_EQ(raster.Width(), 4);
  ASSERT_EQ(raster.Height(), 3);
  const uint8_t* p = raster.Pixel(3, 2);
  EXPECT_EQ(p[0], c.r);
  EXPECT_EQ(p[1], c.g);
  EXPECT_EQ(p[2], c.b);
  EXPECT_EQ(raster.Pixel(0, 0)[0], 255) << "undrawn pixels are white";
}

// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Modes, PreviewPixelTest, ::testing::ValuesIn(kPixelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewRaster, GrowsRowByRowKeepingWhatWasDrawnAndWritesPng) {
  PreviewRaster raster;
  std::vector<uint8_t> row(3 * 50);
  for (int y = 0; y < 70; ++y) {
    // Grey rises by one per column and per row, so a shifted row or column changes the value. The
    // largest is 49 + 69 = 118, which fits a byte.
    for (int x = 0; x < 50; ++x) row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = static_cast<uint8_t>(x + y);
    VPixelMap map{1, {0, 0, 1, 50}, kModeRGB, 150, 3, 1, row.data()};
    const VRect16 area{0, 10, 1, 50};  // columns 10..49 of the row
    ASSERT_EQ(raster.Draw(map, area, y, 0), 0);
  }
  // Source column 10 lands in raster column 0, so the 40 drawn columns give a width of 40, not 50.
  ASSERT_EQ(raster.Width(), 40);
  ASSERT_EQ(raster.Height(), 70);
  const std::string path = vantor::test::MakeTempDir("preview") + "/preview.png";
  raster.WritePng(path);
  auto image = OpenImage(path);
  ASSERT_EQ(image->Info().width, 40);
  ASSERT_EQ(image->Info().height, 70);
  std::vector<uint8_t> line(120);
  for (int y : {0, 33, 69}) {
    image->ReadRows(y, y + 1, 0, 2, line.data(), line.size());
    // Raster column x came from source column x + 10, which held x + 10 + y. The first, a middle
    // and the last row show that growing kept the earlier rows.
    for (int x = 0; x < 40; ++x) ASSERT_EQ(line[x * 3], x + 10 + y) << x << "," << y;
  }
}

TEST(PreviewRaster, RefusesAreasOutsideTheSourceAndUnknownModes) {
  PreviewRaster raster;
  uint8_t pixel[4] = {};
  VPixelMap map{1, {0, 0, 1, 1}, kModeRGB, 3, 3, 1, pixel};
  // The area asks for two rows of a source that has one. The next two calls use a good area, so
  // only the target row can be the reason for refusal.
  EXPECT_EQ(raster.Draw(map, VRect16{0, 0, 2, 1}, 0, 0), kHostBadRequest);
  EXPECT_EQ(raster.Draw(map, VRect16{0, 0, 1, 1}, -1, 0), kHostBadRequest);
  EXPECT_EQ(raster.Draw(map, VRect16{0, 0, 1, 1}, 100000, 0), kHostBadRequest);
  map.imageMode = kModeDuotone;
  EXPECT_EQ(raster.Draw(map, VRect16{0, 0, 1, 1}, 0, 0), kHostBadRequest);
  // A raster that was never drawn on has no image to write, so WritePng throws.
  EXPECT_THROW(PreviewRaster().WritePng(vantor::test::MakeTempDir("preview") + "/none.png"), std::runtime_error);
}

}  // namespace
}  // namespace vantor::host
