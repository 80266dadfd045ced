// Vantor Lumo jobs run by Ghostscript: prolog, the model's page setup, a small image and the
// trailer print one page without a PostScript error, for the defaults, for every option
// changed and in every image mode the model treats differently.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "postscript/ImageModes.h"
#include "printers/models/LumoModel.h"
#include "tests/models/LumoTalmerFixture.h"
#include "tests/models/LumoTalmerJob.h"
#include "tests/support/Ghostscript.h"

namespace vantor {
namespace {

using test::Change;
using test::Pick;
using test::Tick;

struct JobCase {
  const char* name;
  int16_t imageMode;
  std::vector<Change> changes;
};
void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

class LumoGhostscriptTest : public test::LumoTalmerTest, public testing::WithParamInterface<JobCase> {};

// Some sample of the page is darker than the white paper: the image was drawn.
bool HasInk(const test::GsPage& page) {
  for (uint8_t sample : page.samples)
    if (sample < 200) return true;
  return false;
}

TEST_P(LumoGhostscriptTest, JobPrintsOnePage) {
  const JobCase& c = GetParam();
  OpenDatabase();
  SetImageMode(c.imageMode);
  CVantorLumo model(&dialog_);
  model.InitDialogOptions();
  ApplyAll(model, c.changes);
  const std::string job = test::BuildModelJob(model, test::MakeSmallImage(c.imageMode));
  const auto result = test::RenderWithGhostscript(job, 18, test::GsColor::Gray);
  ASSERT_TRUE(result.ok) << result.log;
  ASSERT_EQ(result.pages.size(), 1u);
  EXPECT_TRUE(HasInk(result.pages[0]));
}

using namespace imagemode;

INSTANTIATE_TEST_SUITE_P(
    Jobs, LumoGhostscriptTest,
    testing::Values(
        JobCase{"DefaultsRgb", kRgb, {}},
        JobCase{"DefaultsCmyk", kCmyk, {}},
        JobCase{"DefaultsGrayscale", kGrayscale, {}},
        JobCase{"DefaultsLab", kLab, {}},
        // Every option off its default, with a colour-correction profile.
        JobCase{"EveryOptionWithProfile", kRgb,
                {Pick(1004, "DL Envelope"), Pick(1005, "Vivid Color"), Pick(1006, "Transparency"),
                 Pick(1007, "High-Resolution/Photo"), Tick(1012, 0), Tick(1013, 1), Tick(1015, 1),
                 Tick(1016, 1)}},
        // ... and with "Calibrated RGB", which brings the rendering intent.
        JobCase{"EveryOptionCalibratedRgb", kRgb,
                {Pick(1004, "A4"), Pick(1005, "Calibrated RGB"), Pick(1006, "Upper Tray"),
                 Pick(1007, "Fast Color"), Pick(1008, "Perceptual"), Tick(1012, 0), Tick(1013, 1),
                 Tick(1014, 1), Tick(1015, 1), Tick(1016, 1)}},
        JobCase{"EveryOptionLab", kLab,
                {Pick(1004, "Choukei 4 Envelope"), Pick(1006, "Transparency"), Pick(1007, "Enhanced"),
                 Pick(1008, "Relative Colorimetric"), Tick(1012, 0), Tick(1013, 1), Tick(1015, 1),
                 Tick(1016, 1)}},
        JobCase{"MiddleTray", kRgb, {Pick(1006, "Middle Tray")}},
        JobCase{"LowerTray", kCmyk, {Pick(1006, "Lower Tray"), Pick(1008, "Saturation")}}),
    [](const testing::TestParamInfo<JobCase>& info) { return std::string(info.param.name); });

// The middle and lower tray fragments leave the position to the printer: they take it from the
// positions its input attributes know.
struct TrayCase {
  const char* name;
  const char* positions;  // keys of /InputAttributes
  int middle;
  int lower;
};
void PrintTo(const TrayCase& c, std::ostream* os) { *os << c.name; }

class LumoTrayPositionTest : public testing::TestWithParam<TrayCase> {};

TEST_P(LumoTrayPositionTest, PositionComesFromTheInputAttributes) {
  const TrayCase& c = GetParam();
  for (const auto& [fragment, expected] : {std::pair{77735, c.middle}, std::pair{77736, c.lower}}) {
    // A printer whose page device knows only the given positions.
    std::string job = "<< /currentpagedevice { << /InputAttributes << ";
    job += c.positions;
    job += " >> >> } >> begin\n<<\n" + test::FragmentTexts({fragment}) +
           ">> /MediaPosition get ==\nend\nshowpage\n";
    const auto result = test::RenderWithGhostscript(job, 9, test::GsColor::Gray);
    ASSERT_TRUE(result.ok) << result.log;
    EXPECT_EQ(std::stoi(result.log), expected) << fragment << " with " << c.positions;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Trays, LumoTrayPositionTest,
    testing::Values(TrayCase{"OneTray", "0 << >>", 0, 0},
                    TrayCase{"TwoTrays", "0 << >> 1 << >>", 1, 1},
                    TrayCase{"ThreeTrays", "0 << >> 1 << >> 2 << >>", 1, 2},
                    TrayCase{"FirstAndThird", "0 << >> 2 << >>", 1, 2}),
    [](const testing::TestParamInfo<TrayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor
