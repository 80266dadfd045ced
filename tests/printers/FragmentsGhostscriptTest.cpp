// Every shipped fragment and every colour-correction text, run by Ghostscript (with the printer
// stand-ins of the test preamble) in the place of the job it is made for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Resources.h"
#include "printers/Fragments.h"
#include "tests/support/Ghostscript.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::GsColor;
using test::RenderWithGhostscript;

// What the prolog defines before the page-device setup, and a stand-in for its image procedure.
const char kPrologNames[] =
    "/paperWidth 612 def /paperHeight 792 def /copyCount 1 def\n/ProcessImage { } def\n";

// Fragments that are complete statements, placed after ">> setpagedevice"; every other fragment
// holds entries of the page-device dictionary.
bool IsStatementFragment(int id) {
  static const std::set<int> kStatements = {19100, 20015, 20016, 20017, 20020, 20026, 20027,
                                            20034, 20100, 20101, 20102, 20103, 32002, 77724,
                                            77725, 99911, 99912, 99913, 99914, 99915, 99916,
                                            99917};
  return kStatements.count(id) != 0 || (id >= 88804 && id <= 88857);
}

// Values the models put in for the "!1" marker.
const char* MarkerValue(int id) {
  static const std::map<int, const char*> kValues = {
      {18060, "1"}, {18061, "2"}, {20020, "true"}, {20021, "2"},
      {20022, "4"}, {20023, "1"}, {20024, "false"}, {21000, "true"}};
  const auto found = kValues.find(id);
  return found == kValues.end() ? nullptr : found->second;
}

std::vector<int> ShippedFragmentIds() {
  std::vector<int> ids;
  const fs::path dir = fs::path(VANTOR_SOURCE_DIR) / "resources" / "fragments";
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() == ".ps" && stem.size() > 1 && stem[0] == 'S')
      ids.push_back(std::stoi(stem.substr(1)));
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<int> ColorCorrectionIds() {
  std::vector<int> ids;
  std::ifstream in(fs::path(VANTOR_SOURCE_DIR) / "resources" / "strings" / "colorcorrection.txt");
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') ids.push_back(std::stoi(line));
  return ids;
}

// The job around fragment `id`: inside the page-device dictionary or after it.
std::string JobAroundFragment(int id, const char* value) {
  std::string job = kPrologNames;
  if (id == 77802) {
    // The second dictionary opening: a tray entry, then the usual close.
    AppendFragment(job, 77802);
    AppendFragment(job, 77709);
    AppendFragment(job, 32001);
  } else if (id == 32000 || id == 32001) {
    AppendFragment(job, 32000);
    AppendFragment(job, 32001);
  } else if (IsStatementFragment(id)) {
    AppendFragment(job, 32000);
    AppendFragment(job, 32001);
    AppendFragment(job, id, value);
  } else {
    AppendFragment(job, 32000);
    AppendFragment(job, id, value);
    AppendFragment(job, 32001);
  }
  return job;
}

std::string Loaded(int id) {
  std::string text;
  LoadFragmentText(id, text);
  return text;
}

class ShippedFragmentTest : public testing::TestWithParam<int> {};

TEST_P(ShippedFragmentTest, RunsInItsPlaceWithoutError) {
  const int id = GetParam();
  ASSERT_FALSE(Loaded(id).empty()) << "fragment " << id << " is not embedded";
  const char* value = MarkerValue(id);
  if (value == nullptr) {
    ASSERT_EQ(Loaded(id).find("!1"), std::string::npos) << "no test value for the marker of " << id;
  }
  const auto result = RenderWithGhostscript(JobAroundFragment(id, value) + "showpage\n", 9, GsColor::Gray);
  EXPECT_TRUE(result.ok) << "fragment " << id << ":\n" << result.log;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedFragmentTest, testing::ValuesIn(ShippedFragmentIds()),
                         [](const testing::TestParamInfo<int>& info) {
                           return "S" + std::to_string(info.param);
                         });

class ColorCorrectionTextTest : public testing::TestWithParam<int> {};

TEST_P(ColorCorrectionTextTest, RunsBeforeThePageDeviceSetupWithoutError) {
  const int id = GetParam();
  ASSERT_TRUE(HasString(id)) << "string " << id << " is not embedded";
  std::string job = kPrologNames + LoadString(id);
  AppendFragment(job, 32000);
  AppendFragment(job, 32001);
  const auto result = RenderWithGhostscript(job + "showpage\n", 9, GsColor::Gray);
  EXPECT_TRUE(result.ok) << "string " << id << ":\n" << result.log;
}

INSTANTIATE_TEST_SUITE_P(Profiles, ColorCorrectionTextTest, testing::ValuesIn(ColorCorrectionIds()),
                         [](const testing::TestParamInfo<int>& info) {
                           return "String" + std::to_string(info.param);
                         });

TEST(FragmentsGhostscriptTest, UnfilledMarkerIsAnError) {
  // Guards the table above: a marker the model forgot to fill must not pass unnoticed.
  const auto result = RenderWithGhostscript(JobAroundFragment(21000, nullptr) + "showpage\n", 9,
                                            GsColor::Gray);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.log.find("undefined"), std::string::npos) << result.log;
}

// What a fragment leaves in the printer, printed by a probe and read back from Ghostscript's log.
struct EffectCase {
  const char* name;
  std::vector<int> fragments;  // after the page-device setup of 32000 and 32001
  std::string before;          // PostScript run before the setup (a colour-correction text)
  std::string probe;           // prints the value with ==
  std::string expected;
};

class FragmentEffectTest : public testing::TestWithParam<EffectCase> {};

TEST_P(FragmentEffectTest, LeavesTheExpectedValue) {
  const EffectCase& c = GetParam();
  std::string job = kPrologNames + c.before;
  AppendFragment(job, 32000);
  for (int id : c.fragments)
    if (!IsStatementFragment(id)) AppendFragment(job, id);
  AppendFragment(job, 32001);
  for (int id : c.fragments)
    if (IsStatementFragment(id)) AppendFragment(job, id);
  job += c.probe + "\nshowpage\n";
  const auto result = RenderWithGhostscript(job, 9, GsColor::Gray);
  ASSERT_TRUE(result.ok) << result.log;
  EXPECT_NE(result.log.find(c.expected), std::string::npos) << "log:\n" << result.log;
}

const char kTransferTable[] = "currentpagedevice /DeviceRenderingInfo get /TransferTableID get ==";
const char kTransform[] =
    "currentpagedevice /DeviceRenderingInfo get /VirtualColorDevice get "
    "dup null eq { == } { /ColorTransform get == } ifelse";
const char kNotes[] = "VantorStandIns /Calls get ";

INSTANTIATE_TEST_SUITE_P(
    Cases, FragmentEffectTest,
    testing::Values(
        EffectCase{"NamedTransferTable", {99931}, "", kTransferTable, "/soc_variable.01"},
        EffectCase{"FixedTableOutOfSequence", {88800}, "", kTransferTable, "/soc_fixed.03"},
        EffectCase{"LinearTable", {99930}, "", kTransferTable, "/Linear"},
        EffectCase{"CustomTableAsksTheRecorder", {99927}, "", kTransferTable, "/Custom2"},
        EffectCase{"MinimumDensity", {88830}, "", "currenthalftone /MinDensity get ==", "0.04"},
        EffectCase{"MaximumDensity", {88854}, "", "currenthalftone /MaxDensity get ==", "3.25"},
        EffectCase{"CubicSmoothing", {99914}, "",
                   std::string(kNotes) + "dup /setinterpolate get == /setsmoothing get ==",
                   "/Cubic\n0.5"},
        EffectCase{"QualityCopiesRenderingInfo", {77727}, "",
                   "currentpagedevice /DeviceRenderingInfo get /ValuesPerColorComponent get ==",
                   "16"},
        EffectCase{"SmoothingCall", {77724}, "", std::string(kNotes) + "/setforceinterpolate get ==",
                   "true"},
        EffectCase{"KeltoCorrectionCopiesRenderingInfo", {}, LoadString(57565), kTransform,
                   "/OstBlue"},
        EffectCase{"MonochromeCorrection", {}, LoadString(57599),
                   "currentpagedevice /DeviceRenderingInfo get /VirtualColorDevice get /Type get ==",
                   "1"},
        EffectCase{"NoCorrection", {}, LoadString(13100), kTransform, "null"},
        EffectCase{"BexaKeepsRenderingMethod", {},
                   "<< /DeviceRenderingInfo << /Type 2 /RenderingMethod /Fine >> >> setpagedevice\n" +
                       LoadString(13003),
                   "currentpagedevice /DeviceRenderingInfo get dup /RenderingMethod get == "
                   "/VirtualColorDevice get /ColorTransform get ==",
                   "/Fine\n/SWOP-Coated"}),
    [](const testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

// Page centring: the offset centres the requested page on the medium of the first tray, with the
// page turned by a quarter turn when /Orientation is odd; an offset never goes negative. A roll
// (a tray whose /PageSize is a range) centres across its width less a 14.4 point allowance.
struct CenteringCase {
  const char* name;
  const char* orientation;  // a page-device entry, or empty
  double pageWidth, pageHeight;
  double rollWidth = 0;  // loads a roll of this width into the first tray
};

class PageCenteringTest : public testing::TestWithParam<CenteringCase> {};

TEST_P(PageCenteringTest, CentresOnTheMedium) {
  const CenteringCase& c = GetParam();
  std::ostringstream job;
  job << "/paperWidth " << c.pageWidth << " def /paperHeight " << c.pageHeight
      << " def /copyCount 1 def\n";
  if (c.rollWidth > 0)
    job << "<< /InputAttributes << 0 << /PageSize [100 100 " << c.rollWidth
        << " 20000] >> >> >> setpagedevice\n";
  std::string setup;
  AppendFragment(setup, 32000);
  setup += c.orientation;
  setup += "\n";
  AppendFragment(setup, 32001);
  AppendFragment(setup, 20026);
  job << setup
      << "currentpagedevice /InputAttributes get 0 get /PageSize get aload pop exch == ==\n"
         "currentpagedevice /PageOffset get aload pop exch == ==\nshowpage\n";
  const auto result = RenderWithGhostscript(job.str(), 9, GsColor::Gray);
  ASSERT_TRUE(result.ok) << result.log;
  std::istringstream values(result.log);
  double mediumWidth = 0, mediumHeight = 0, x = -1, y = -1;
  values >> mediumWidth >> mediumHeight >> x >> y;  // a roll gives its largest width and length
  ASSERT_TRUE(values) << result.log;
  if (c.rollWidth > 0) {
    EXPECT_NEAR(x, (c.rollWidth - 14.4 - c.pageWidth) / 2, 1e-4);
    EXPECT_EQ(y, 0);
    return;
  }
  const bool turned = std::string(c.orientation).find("1") != std::string::npos;
  const double w = turned ? c.pageHeight : c.pageWidth, h = turned ? c.pageWidth : c.pageHeight;
  EXPECT_DOUBLE_EQ(x, std::max(0.0, (mediumWidth - w) / 2));
  EXPECT_DOUBLE_EQ(y, std::max(0.0, (mediumHeight - h) / 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, PageCenteringTest,
                         testing::Values(CenteringCase{"Upright", "", 500, 700},
                                         CenteringCase{"Turned", "/Orientation 1", 500, 700},
                                         CenteringCase{"LargerThanMedium", "", 2000, 3000},
                                         CenteringCase{"RollFed", "", 500, 700, 900}),
                         [](const testing::TestParamInfo<CenteringCase>& info) {
                           return std::string(info.param.name);
                         });

// The colour control strip, drawn at the bottom of the page when the page is shown.
class ColorStripTest : public testing::Test {
 protected:
  static constexpr int kDpi = 72;
  static test::GsPage Render(bool withStrip) {
    std::string job = kPrologNames;
    job += "userdict /OstLabelDict << /File (photo.tif) /Date (Jan 5 2025, 10:00) >> put\n";
    AppendFragment(job, 32000);
    AppendFragment(job, 32001);
    if (withStrip) AppendFragment(job, 19100);
    job += "showpage\n";
    auto result = RenderWithGhostscript(job, kDpi, GsColor::Rgb);
    EXPECT_TRUE(result.ok) << result.log;
    if (!result.ok || result.pages.empty()) return {};
    return result.pages[0];
  }
  // The centre of box `index` of the strip (boxes of 12 points every 14, from x 18 and y 6).
  static const uint8_t* BoxCentre(const test::GsPage& page, int index) {
    return page.Pixel(18 + 14 * index + 6, page.height - 1 - 12);
  }
  static int DarkPixelsIn(const test::GsPage& page, int x0, int x1, int yTop, int yBottom) {
    int dark = 0;
    for (int y = page.height - 1 - yBottom; y >= page.height - 1 - yTop; --y)
      for (int x = x0; x < x1; ++x)
        if (page.Pixel(x, y)[0] < 128) ++dark;
    return dark;
  }
};

TEST_F(ColorStripTest, DrawsColourBoxesAndLegend) {
  const auto page = Render(true);
  ASSERT_EQ(page.components, 3);
  ASSERT_EQ(page.width, 612);
  struct Expected {
    int box;
    bool red, green, blue;  // which channels are bright
  };
  const Expected boxes[] = {
      {0, false, true, true},   {1, true, false, true},   {2, true, true, false},
      {3, false, false, false}, {4, true, false, false},  {5, false, true, false},
      {6, false, false, true},  {7, false, false, false}, {17, true, true, true}};
  for (const auto& e : boxes) {
    const uint8_t* p = BoxCentre(page, e.box);
    EXPECT_EQ(p[0] > 128, e.red) << "box " << e.box;
    EXPECT_EQ(p[1] > 128, e.green) << "box " << e.box;
    EXPECT_EQ(p[2] > 128, e.blue) << "box " << e.box;
  }
  // The grey steps run from black to white.
  for (int step = 7; step < 17; ++step) EXPECT_LT(BoxCentre(page, step)[0], BoxCentre(page, step + 1)[0]);
  // The legend line above the boxes holds text.
  EXPECT_GT(DarkPixelsIn(page, 18, 400, 28, 19), 50);
}

TEST_F(ColorStripTest, NothingIsDrawnWithoutIt) {
  const auto page = Render(false);
  ASSERT_EQ(page.components, 3);
  EXPECT_EQ(DarkPixelsIn(page, 0, 400, 30, 0), 0);
}

}  // namespace
}  // namespace vantor
