// Vantor Fenno: the page setup for the user's media, strip and colour choices in each image
// mode, the strip check box that only a profile allows, and its reference sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postscript/ImageModes.h"
#include "printers/models/FennoModel.h"
#include "tests/models/ModelFixtureA.h"

namespace vantor {
namespace {

using namespace imagemode;
using test::kProfile;
using test::Pick;
using test::Tick;

// Ids are given by row, not by meaning, so they differ between models: the intent is at 1007 here
// because this dialog has no quality row. The labels again lie 29 above their combos.
constexpr int kColorCorrection = 1005, kColorCorrectionLabel = 1034;
constexpr int kMedia = 1006, kIntent = 1007, kIntentLabel = 1036;
// The third check row, hence m_nCheck[2].
constexpr int kColorStrip = 1014;

class FennoTest : public test::ModelsATest {};

class FennoSetupTest : public test::ModelsATest, public testing::WithParamInterface<test::SetupCase> {};

// The database is opened before the model is created, since the expected setups include profile
// PostScript. The case, with its image mode and changes, goes to the shared ExpectSetup whole.
TEST_P(FennoSetupTest, EmitsTheFragmentsOfTheChoices) {
  OpenDatabase();
  CVantorFenno model(&dialog_);
  ExpectSetup(model, GetParam());
}

// Between 32000 and 32001 stands one media fragment, 17024 for the default "AutoSelect" and 17020
// to 17023 for the other entries. The strip's 19100 or an intent follows 32001.
// ColorStripCalibratedRgb ticks the strip before it picks "Calibrated RGB" and expects 20103
// alone, so a tick made earlier must not get through. CmykIntentNotSent picks an intent while its
// row is hidden and expects no trace of it.
INSTANTIATE_TEST_SUITE_P(
    Choices, FennoSetupTest,
    testing::Values(
        test::SetupCase{"Defaults", kRgb, {}, {kProfile, {32000}, {17024}, {32001}, {32002}}},
        test::SetupCase{"UpperTray", kCmyk, {Pick(kMedia, "Upper Tray")}, {kProfile, {32000}, {17020}, {32001}, {32002}}},
        test::SetupCase{"LowerTray", kRgb, {Pick(kMedia, "Lower Tray")}, {kProfile, {32000}, {17021}, {32001}, {32002}}},
        test::SetupCase{"Paper", kGrayscale, {Pick(kMedia, "Paper")}, {kProfile, {32000}, {17022}, {32001}, {32002}}},
        test::SetupCase{"Transparency", kRgb, {Pick(kMedia, "Transparency")}, {kProfile, {32000}, {17023}, {32001}, {32002}}},
        test::SetupCase{"ColorStripWithProfile", kRgb, {Pick(kColorCorrection, "Photo"), Tick(kColorStrip, 1)},
                        {kProfile, {32000}, {17024}, {32001}, {19100}, {32002}}},
        test::SetupCase{"ColorStripCmyk", kCmyk, {Tick(kColorStrip, 1)}, {kProfile, {32000}, {17024}, {32001}, {19100}, {32002}}},
        // "Calibrated RGB" and Lab images have no colour correction for the strip to name.
        test::SetupCase{"ColorStripCalibratedRgb", kRgb,
                        {Tick(kColorStrip, 1), Pick(kColorCorrection, "Calibrated RGB"), Pick(kIntent, "Perceptual")},
                        {{32000}, {17024}, {32001}, {20103}, {32002}}},
        test::SetupCase{"ColorStripLab", kLab, {Tick(kColorStrip, 1), Pick(kIntent, "Saturation")},
                        {{32000}, {17024}, {32001}, {20102}, {32002}}},
        test::SetupCase{"CalibratedRgbPrintersDefault", kRgb,
                        {Pick(kColorCorrection, "Calibrated RGB"), Pick(kIntent, "Use printer's default")},
                        {{32000}, {17024}, {32001}, {32002}}},
        test::SetupCase{"CmykIntentNotSent", kCmyk, {Pick(kIntent, "Absolute Colorimetric")},
                        {kProfile, {32000}, {17024}, {32001}, {32002}}}),
    [](const testing::TestParamInfo<test::SetupCase>& info) { return std::string(info.param.name); });

class FennoControlsTest : public test::ModelsATest, public testing::WithParamInterface<test::ControlCase> {};

TEST_P(FennoControlsTest, ShowsAndEnablesTheRows) {
  OpenDatabase();
  CVantorFenno model(&dialog_);
  ExpectControls(model, GetParam());
}

// The lists after the changes name the controls that are shown, hidden, enabled and disabled, and
// a case names just the ones it is about. In Defaults, 1008 and 1015 are the first combo and check
// row beyond those this model uses, so they must stay hidden.
INSTANTIATE_TEST_SUITE_P(
    Choices, FennoControlsTest,
    testing::Values(
        test::ControlCase{"Defaults", kRgb, {}, {1004, kColorCorrection, kMedia, 1012, 1013, kColorStrip},
                          {kIntent, kIntentLabel, 1008, 1015}, {kColorStrip, kColorCorrection}, {}},
        test::ControlCase{"CalibratedRgb", kRgb, {Tick(kColorStrip, 1), Pick(kColorCorrection, "Calibrated RGB")},
                          {kIntent, kIntentLabel}, {}, {}, {kColorStrip}},
        test::ControlCase{"CalibratedRgbThenProfile", kRgb,
                          {Pick(kColorCorrection, "Calibrated RGB"), Pick(kColorCorrection, "None")},
                          {}, {kIntent, kIntentLabel}, {kColorStrip}, {}},
        test::ControlCase{"LabImage", kLab, {}, {kIntent, kIntentLabel}, {},
                          {}, {kColorStrip, kColorCorrection, kColorCorrectionLabel}}),
    [](const testing::TestParamInfo<test::ControlCase>& info) { return std::string(info.param.name); });

TEST_F(FennoTest, DefaultsShownAndLetterExtraIsTheReferenceSheet) {
  OpenDatabase();
  SetImageMode(kRgb);
  CVantorFenno model(&dialog_);
  model.InitDialogOptions();
  EXPECT_EQ(dialog_.Items(1004), (std::vector<std::string>{"Letter", "A4", "Letter Extra"}));
  EXPECT_EQ(dialog_.Selected(kColorCorrection), "Vivid Color");
  EXPECT_EQ(dialog_.Selected(kMedia), "AutoSelect");
  EXPECT_EQ(dialog_.Selected(kIntent), "Use printer's default");
  // The stored default keeps its capitals although the combo shows the list's spelling.
  EXPECT_EQ(model.m_strChoice[3], "Use Printer's Default");
  EXPECT_EQ(model.GetReferencePaperSize(), (CSize{689, 955}));
  // With m_nRefMedia changed, the same sheet size must still come back once
  // OnStandardMediaSelected has run.
  model.m_nRefMedia = 0;
  model.OnStandardMediaSelected();
  EXPECT_EQ(model.GetReferencePaperSize(), (CSize{689, 955}));
  EXPECT_EQ(model.GetResolution(), (CSize{600, 600}));
}

// Needs neither a dialog nor the database, as the boxes come from the model's own table of sheets.
TEST_F(FennoTest, MediaBoxesAreInTheOrderThePrologReads) {
  // (bottom, top, left, right) of the page and of the imageable area, from the sheet's table row.
  CVantorFenno model(nullptr);
  const test::MediaBoxes boxes = test::BoxesOf(model, "Letter Extra");
  // The page box spans the sheet: 948.278 + 6.72198 gives 955 high and 680.591 + 8.40948 gives 689
  // wide, the reference size above. Its bottom and left are those of the imageable area with the
  // sign turned.
  EXPECT_EQ(boxes.page, (MediaBox{-6.72198, 948.278, -8.40948, 680.591}));
  EXPECT_EQ(boxes.imageable, (MediaBox{6.72198, 922.322, 8.40948, 680.409}));
  std::string text;
  model.GetMediaSizeText(text, false);
  // Inches at 72 points each, rounded to two decimals: 689 / 72 = 9.57 and 955 / 72 = 13.26.
  EXPECT_EQ(text, "9.57 x 13.26");
}

}  // namespace
}  // namespace vantor
