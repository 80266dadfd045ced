// Jobs printed by Ghostscript at the device resolution, one image pixel to one device pixel,
// compared with the source image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "postscript/ImageModes.h"
#include "tests/postscript/RenderedPage.h"
#include "tests/postscript/TestJob.h"
#include "tests/support/Ghostscript.h"

namespace vantor::test {
namespace {

namespace im = imagemode;

// A monitor unlike the printer's RGB: gamma 1.6, wide primaries, a bluish white.
std::array<int32_t, 10> TestMonitor() {
  const int thousandths[10] = {1600, 680, 310, 210, 710, 150, 60, 300, 310, 0};
  std::array<int32_t, 10> m{};
  for (int i = 0; i < 10; ++i) m[i] = FixedFromThousandths(thousandths[i]);
  return m;
}

// Renders the job and compares the page; `paper` is in points = pixels at `dpi` x 72 / dpi.
GsResult ExpectPrinted(const HostImage& image, const JobOptions& options, int dpi, const Tolerance& tolerance,
                       const std::string& printer = std::string(), bool turnedHalf = false) {
  const std::string job = BuildJob(image, options);
  const GsResult result = RenderWithGhostscript(job, dpi, DeviceColorOf(image.mode), printer);
  EXPECT_TRUE(result.ok) << result.log;
  EXPECT_EQ(result.pages.size(), 1u) << result.log;
  if (!result.ok || result.pages.size() != 1) return result;
  GsPage page = result.pages[0];
  EXPECT_EQ(page.width, static_cast<int>(std::lround(options.paperWidth * dpi / 72)));
  EXPECT_EQ(page.height, static_cast<int>(std::lround(options.paperHeight * dpi / 72)));
  if (turnedHalf) {
    // Compare the page turned back by half a turn.
    GsPage back = page;
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x)
        std::copy_n(page.Pixel(page.width - 1 - x, page.height - 1 - y), page.components,
                    back.samples.data() + (static_cast<size_t>(y) * page.width + x) * page.components);
    page = back;
  }
  const std::string differences =
      ComparePage(page, ExpectedImage(image, options), ExpectedPlacements(image, options, dpi), options.landscape,
                  tolerance);
  EXPECT_EQ(differences, "");
  return result;
}

struct ModeCase {
  const char* name;
  int16_t mode;
  bool calibrated;
  bool monitor;  // the host sends a monitor description (else zeros: the prolog's standard monitor)
  // Exact for samples the printer takes as they are (the 16-bit modes print their high bytes).
  // Colours the printer converts (L*a*b* and calibrated RGB to its RGB) are compared with the
  // colorimetric conversion computed here. Ghostscript samples CIE-based colour spaces into
  // interpolated tables, which is loose for saturated dark colours: even an exact sRGB space
  // painted with setcolor prints RGB 200 100 20 as 201 100 6. So a single sample may be off by
  // up to 48 levels, and the mean over the image must stay within 3 (measured: Lab 1.8,
  // calibrated RGB 1.0 and 2.5). Treating either space as plain device RGB, swapping a* and b*
  // or a wrong gamma moves the mean by well over 10 levels.
  Tolerance tolerance;
};

const ModeCase kModes[] = {
    {"Bitmap", im::kBitmap, false, true, {0, 0}},      {"Grayscale", im::kGrayscale, false, true, {0, 0}},
    {"Indexed", im::kIndexed, false, true, {0, 0}},    {"RGB", im::kRgb, false, true, {0, 0}},
    {"CMYK", im::kCmyk, false, true, {0, 0}},          {"Lab", im::kLab, false, true, {48, 3.0}},
    {"Gray16", im::kGray16, false, true, {0, 0}},      {"RGB48", im::kRgb48, false, true, {0, 0}},
    {"CalibratedRGB", im::kRgb, true, true, {48, 3.0}},
    {"CalibratedRGBStandardMonitor", im::kRgb, true, false, {48, 3.0}},
};

struct FidelityCase {
  ModeCase mode;
  bool ascii85;
  bool pack;
};

class FidelityTest : public ::testing::TestWithParam<FidelityCase> {};

TEST_P(FidelityTest, PrintsTheSourcePixels) {
  const FidelityCase& c = GetParam();
  const HostImage image = MakeTestImage(c.mode.mode, 37, 19, 7);
  JobOptions o;
  o.ascii85 = c.ascii85;
  o.pack = c.pack;
  o.calibratedRgb = c.mode.calibrated;
  if (c.mode.monitor) o.monitor = TestMonitor();
  o.paperWidth = 37 + 20;
  o.paperHeight = 19 + 14;
  ExpectPrinted(image, o, 72, c.mode.tolerance);
}

// Monitor descriptions that span no colour space would divide by zero in the prolog's matrix and
// stop the printer; it prints with its standard monitor instead, as for a host that sends none.
TEST(DegenerateMonitorTest, PrintsAsWithoutAMonitorDescription) {
  const HostImage image = MakeTestImage(im::kRgb, 11, 7, 3);
  JobOptions o;
  o.calibratedRgb = true;
  o.paperWidth = 11 + 20;
  o.paperHeight = 7 + 14;
  const GsResult standard = RenderWithGhostscript(BuildJob(image, o), 72, GsColor::Rgb);
  ASSERT_TRUE(standard.ok) << standard.log;
  struct Case {
    const char* name;
    int thousandths[10];  // gamma, red x y, green x y, blue x y, white x y, ambient
  } cases[] = {
      {"PrimariesOnOneLine", {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000}},
      {"RedWithoutY", {1600, 680, 0, 210, 710, 150, 60, 300, 310, 0}},
      {"BlueWithoutY", {1600, 680, 310, 210, 710, 150, 0, 300, 310, 0}},
      {"WhiteWithoutY", {1600, 680, 310, 210, 710, 150, 60, 300, 0, 0}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 10; ++i) o.monitor[i] = FixedFromThousandths(c.thousandths[i]);
    const GsResult printed = RenderWithGhostscript(BuildJob(image, o), 72, GsColor::Rgb);
    ASSERT_TRUE(printed.ok) << c.name << ": " << printed.log;
    EXPECT_TRUE(printed.pages[0].samples == standard.pages[0].samples) << c.name;
  }
}

std::vector<FidelityCase> AllFidelityCases() {
  std::vector<FidelityCase> cases;
  for (const ModeCase& m : kModes)
    for (bool a85 : {false, true})
      for (bool pack : {false, true}) cases.push_back({m, a85, pack});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllModes, FidelityTest, ::testing::ValuesIn(AllFidelityCases()),
                         [](const auto& info) {
                           return std::string(info.param.mode.name) + (info.param.ascii85 ? "_ASCII85" : "_Binary") +
                                  (info.param.pack ? "_Packed" : "_Plain");
                         });

// Layouts: copies, centring, orientation, reduction and bands sent plane by plane.
struct LayoutCase {
  const char* name;
  int16_t mode;
  int32_t width, height;
  double resolution;
  int dpi;
  JobOptions options;
};

JobOptions Layout(double paperWidth, double paperHeight, auto&& adjust) {
  JobOptions o;
  o.paperWidth = paperWidth;
  o.paperHeight = paperHeight;
  adjust(o);
  return o;
}

const LayoutCase kLayouts[] = {
    // 2 x 3 copies 18 points apart, centred on a sheet with 8 points to spare on each side.
    {"ReplicatedCentred", im::kRgb, 41, 23, 72, 72, Layout(3 * 41 + 2 * 18 + 16, 2 * 23 + 18 + 16, [](JobOptions& o) {
       o.rows = 2;
       o.columns = 3;
       o.separationInches = 0.25;
     })},
    {"ReplicatedPackedASCII85", im::kCmyk, 41, 23, 72, 72, Layout(3 * 41 + 2 * 18 + 16, 2 * 23 + 18 + 16, [](JobOptions& o) {
       o.rows = 2;
       o.columns = 3;
       o.separationInches = 0.25;
       o.pack = true;
       o.ascii85 = true;
     })},
    // Without centring the copy sits in the lower left corner of the imageable area.
    {"NotCentred", im::kGrayscale, 31, 17, 72, 72, Layout(80, 60, [](JobOptions& o) { o.center = false; })},
    {"Landscape", im::kRgb, 45, 21, 72, 72, Layout(21 + 20, 45 + 24, [](JobOptions& o) { o.landscape = true; })},
    {"LandscapeReplicated", im::kGrayscale, 15, 11, 72, 72, Layout(2 * 11 + 36 + 10, 3 * 15 + 2 * 36 + 10, [](JobOptions& o) {
       o.landscape = true;
       o.rows = 2;
       o.columns = 3;
       o.separationInches = 0.5;
     })},
    // A 1200 ppi image on a 600 dpi model: every second pixel of every second row.
    {"Reduced", im::kRgb, 240, 180, 1200, 600, Layout(36, 36, [](JobOptions& o) { o.modelResolution = 600; })},
    {"ReducedBitmapPacked", im::kBitmap, 240, 180, 1200, 600, Layout(36, 36, [](JobOptions& o) {
       o.modelResolution = 600;
       o.pack = true;
     })},
    // Bands of 21 rows (65535 / 3001), each sent once per plane.
    {"MultiBandPerPlane", im::kRgb, 3001, 50, 72, 72, Layout(3001 + 10, 60, [](JobOptions& o) { o.pack = true; })},
    {"MultiBandPerPlaneASCII85", im::kCmyk, 3001, 50, 72, 72, Layout(3001 + 10, 60, [](JobOptions& o) {
       o.pack = true;
       o.ascii85 = true;
     })},
    // Interleaved bands of 7 rows (65535 / 3 / 3001), read as one image.
    {"MultiBandInterleaved", im::kRgb48, 3001, 50, 72, 72, Layout(3001 + 10, 60, [](JobOptions&) {})},
    // Copies over several bands: every band is drawn into every copy before the next is read.
    {"MultiBandReplicated", im::kRgb, 401, 180, 72, 72, Layout(3 * 401 + 2 * 18 + 10, 2 * 180 + 18 + 10, [](JobOptions& o) {
       o.rows = 2;
       o.columns = 3;
       o.separationInches = 0.25;
       o.ascii85 = true;
     })},
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PrintsEveryCopyInPlace) {
  const LayoutCase& c = GetParam();
  HostImage image = MakeTestImage(c.mode, c.width, c.height, 3);
  image.resolution = c.resolution;
  ExpectPrinted(image, c.options, c.dpi, {0, 0});
}

// The printer's product name, as the prolog reads it, with a stand-in imageprefeed that reports
// each call.
std::string Printer(const std::string& product) {
  return "userdict /product (" + product + ") put\n"
         "/RRCustomProcs << /imageprefeed { (imageprefeed called) = flush } >> /ProcSet defineresource pop\n";
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A Fenno starts printing while the last bands are still arriving: its imageprefeed runs once,
// and the image is still printed whole.
TEST(PrinterSpecificTest, FennoPrefeedsOnce) {
  HostImage image = MakeTestImage(im::kRgb, 3001, 50, 4);
  JobOptions o;
  o.pack = true;
  o.paperWidth = 3001 + 10;
  o.paperHeight = 60;
  const GsResult result = ExpectPrinted(image, o, 72, {0, 0}, Printer("Vantor Fenno 6000"));
  EXPECT_EQ(Count(result.log, "imageprefeed called"), 1u) << result.log;
  // Other printers never call it.
  const GsResult other = ExpectPrinted(image, o, 72, {0, 0}, Printer("Vantor Delma"));
  EXPECT_EQ(Count(other.log, "imageprefeed called"), 0u) << other.log;
}

// A Lumo turns narrow landscape paper half a turn further; wide paper and portrait are as on
// any printer.
TEST(PrinterSpecificTest, LumoTurnsNarrowLandscapePaper) {
  const HostImage image = MakeTestImage(im::kRgb, 45, 21, 5);
  JobOptions o;
  o.landscape = true;
  o.center = false;  // the copy sits in a corner, so a turned page shows
  o.paperWidth = 21 + 20;
  o.paperHeight = 45 + 24;
  ExpectPrinted(image, o, 72, {0, 0}, Printer("Vantor Lumo 460"), true);
  o.landscape = false;
  o.paperWidth = 45 + 24;
  o.paperHeight = 21 + 20;
  ExpectPrinted(image, o, 72, {0, 0}, Printer("Vantor Lumo 460"), false);
  o.landscape = true;
  o.paperWidth = 460;
  o.paperHeight = 100;
  ExpectPrinted(image, o, 72, {0, 0}, Printer("Vantor Lumo 460"), false);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::test
