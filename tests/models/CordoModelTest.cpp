// Vantor Cordo: what differs from the Delma it derives from: /MediaType entries that carry the
// manual feed state, and "Vivid Color" as its colour correction when it is new or reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postscript/ImageModes.h"
#include "printers/models/CordoModel.h"
#include "tests/models/ModelFixtureA.h"

namespace vantor {
namespace {

using namespace imagemode;
using test::kProfile;
using test::Pick;
using test::Tick;

// Drives a Cordo model through the test dialog and compares the page setup, lists and selections
// that result. A table row names an image mode, the dialog actions in order and the fragments
// expected from them, and ExpectSetup carries it out. The single tests cover a new and a reset
// model, a missing profile database, the media list and the sheet geometry. The constants are the
// dialog's control ids.
constexpr int kColorCorrection = 1005, kMedia = 1006, kQuality = 1007, kIntent = 1008;
constexpr int kManualFeed = 1014, kCheckPrint = 1015, kSmoothing = 1016;

class CordoTest : public test::ModelsATest {};

class CordoSetupTest : public test::ModelsATest, public testing::WithParamInterface<test::SetupCase> {};

// The database has to be open before the model is shown. Without it the colour list offers only
// "Calibrated RGB", for which no profile text is sent, and the rows that expect kProfile would
// fail.
TEST_P(CordoSetupTest, EmitsTheFragmentsOfTheChoices) {
  OpenDatabase();
  CVantorCordo model(&dialog_);
  ExpectSetup(model, GetParam());
}

// Fragments are listed in the order they must appear. The one after 32000 depends on medium and
// manual feed together: "Paper" gives 21014 with the slot off and 21002 with it on, "Transparency"
// gives 21015 and 21004. The argument of 21000 repeats the state of the slot. An intent such as
// 20100 comes just before 32002, in rows that send no profile.
INSTANTIATE_TEST_SUITE_P(
    Choices, CordoSetupTest,
    testing::Values(
        test::SetupCase{"Defaults", kRgb, {},
                        {kProfile, {32000}, {21014}, {21000, "false"}, {20044}, {32001}, {20017}, {20016}, {32002}}},
        test::SetupCase{"PaperManualFeed", kRgb, {Tick(kManualFeed, 1)},
                        {kProfile, {32000}, {21002}, {21000, "true"}, {20044}, {32001}, {20017}, {20016}, {32002}}},
        test::SetupCase{"TransparencyFromTray", kCmyk, {Pick(kMedia, "Transparency")},
                        {kProfile, {32000}, {21015}, {21000, "false"}, {20044}, {32001}, {20017}, {20016}, {32002}}},
        test::SetupCase{"TransparencyManualFeed", kRgb, {Tick(kManualFeed, 1), Pick(kMedia, "Transparency")},
                        {kProfile, {32000}, {21004}, {21000, "true"}, {20044}, {32001}, {20017}, {20016}, {32002}}},
        // A tray chosen before the slot is ticked gives way to the "Paper" the combo then shows.
        test::SetupCase{"UpperTrayManualFeed", kRgb, {Pick(kMedia, "Upper Tray"), Tick(kManualFeed, 1)},
                        {kProfile, {32000}, {21002}, {21000, "true"}, {20044}, {32001}, {20017}, {20016}, {32002}}},
        test::SetupCase{"LowerTrayManualFeed", kRgb, {Pick(kMedia, "Lower Tray"), Tick(kManualFeed, 1)},
                        {kProfile, {32000}, {21002}, {21000, "true"}, {20044}, {32001}, {20017}, {20016}, {32002}}},
        test::SetupCase{"LowerTray", kGrayscale, {Pick(kMedia, "Lower Tray")},
                        {kProfile, {32000}, {21017}, {21000, "false"}, {20044}, {32001}, {20017}, {20016}, {32002}}},
        test::SetupCase{"FastColorCheckPrintSmoothing", kRgb, {Pick(kQuality, "Fast Color"), Tick(kCheckPrint, 1), Tick(kSmoothing, 1)},
                        {kProfile, {32000}, {21014}, {21000, "false"}, {20043}, {32001}, {20034}, {20027}, {20016}, {32002}}},
        test::SetupCase{"EnhancedCalibratedRgbIntent", kRgb,
                        {Pick(kQuality, "Enhanced"), Pick(kColorCorrection, "Calibrated RGB"), Pick(kIntent, "Absolute Colorimetric")},
                        {{32000}, {21014}, {21000, "false"}, {20045}, {32001}, {20017}, {20016}, {20100}, {32002}}},
        test::SetupCase{"LabImageIntent", kLab, {Pick(kIntent, "Relative Colorimetric")},
                        {{32000}, {21014}, {21000, "false"}, {20044}, {32001}, {20017}, {20016}, {20101}, {32002}}}),
    [](const testing::TestParamInfo<test::SetupCase>& info) { return std::string(info.param.name); });

TEST_F(CordoTest, NewAndResetModelsShowVividColor) {
  OpenDatabase();
  SetImageMode(kRgb);
  CVantorCordo model(&dialog_);
  // Checked before InitDialogOptions, so the value must come from the constructor and not from the
  // dialog.
  EXPECT_EQ(model.m_strChoice[1], "Vivid Color");
  model.InitDialogOptions();
  EXPECT_EQ(dialog_.Selected(kColorCorrection), "Vivid Color");
  EXPECT_EQ(dialog_.Items(kQuality), (std::vector<std::string>{"Fast Color", "Standard", "Enhanced"}));

  // Left in the dialog and shown again: the defaults, the Cordo's colour correction among them.
  ApplyAll(model, {Pick(kColorCorrection, "Monochrome"), Pick(kMedia, "Lower Tray")});
  // With this flag set, the next InitDialogOptions must discard both changes made above:
  // "Monochrome" returns to "Vivid Color" and "Lower Tray" to "Paper".
  model.m_bResetPending = true;
  dialog_.HideRowControls();
  model.InitDialogOptions();
  EXPECT_EQ(model.m_strChoice[1], "Vivid Color");
  EXPECT_EQ(model.m_strChoice[2], "Paper");
  EXPECT_EQ(dialog_.Selected(kColorCorrection), "Vivid Color");
  EXPECT_EQ(model.GetDisplayName(), "Vantor Cordo");
  EXPECT_EQ(model.GetResolution(), (CSize{300, 300}));
}

TEST_F(CordoTest, WithoutItsProfileTheColorCorrectionFallsBackToTheFirstEntry) {
  // No database: the list holds only "Calibrated RGB".
  SetImageMode(kRgb);
  CVantorCordo model(&dialog_);
  model.InitDialogOptions();
  EXPECT_EQ(dialog_.Selected(kColorCorrection), "Calibrated RGB");
  // The stored choice has to follow the list, or the model would keep a "Vivid Color" that the
  // dialog does not offer.
  EXPECT_EQ(model.m_strChoice[1], "Calibrated RGB");
}

TEST_F(CordoTest, ManualFeedShortensTheMediaListAsTheDelmaDoes) {
  SetImageMode(kRgb);
  CVantorCordo model(&dialog_);
  model.InitDialogOptions();
  ApplyAll(model, {Tick(kManualFeed, 1)});
  EXPECT_EQ(dialog_.Items(kMedia), (std::vector<std::string>{"Paper", "Transparency"}));
  ApplyAll(model, {Tick(kManualFeed, 0)});
  // Unticking must put the trays back ahead of "Paper"; the comparison covers order as well as
  // content.
  EXPECT_EQ(dialog_.Items(kMedia), (std::vector<std::string>{"Upper Tray", "Lower Tray", "Paper", "Transparency"}));
}

TEST_F(CordoTest, MediaBoxesAreInTheOrderThePrologReads) {
  // (bottom, top, left, right) of the page and of the imageable area, from the sheet's table row.
  CVantorCordo model(nullptr);
  const test::MediaBoxes boxes = test::BoxesOf(model, "A4");
  // The page box spans the full A4 sheet: 827.76 + 14.24 = 842 points high and 580.72 + 14.28 =
  // 595 wide. The imageable area shares its top and right edges and differs at the bottom and
  // left.
  EXPECT_EQ(boxes.page, (MediaBox{-14.24, 827.76, -14.28, 580.72}));
  EXPECT_EQ(boxes.imageable, (MediaBox{25.68, 827.76, 14.28, 580.72}));
  std::string text;
  model.GetMediaSizeText(text, false);
  // The text is in inches, cut to two decimals: 595 / 72 = 8.26 and 842 / 72 = 11.69.
  EXPECT_EQ(text, "8.26 x 11.69");
}

}  // namespace
}  // namespace vantor
