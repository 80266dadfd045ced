// Vantor Delma: the page setup for the user's media, manual feed, quality, check box and colour
// choices in each image mode, and the "Media:" list that the manual feed slot shortens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postscript/ImageModes.h"
#include "printers/models/DelmaModel.h"
#include "tests/models/ModelFixtureA.h"

namespace vantor {
namespace {

using namespace imagemode;
using test::kProfile;
using test::Pick;
using test::Tick;

// Feeds dialog choices to a Delma model and compares the PostScript fragments, list contents and
// control states they lead to. The two parameterised suites open the profile database, build a
// model and leave the work to ExpectSetup or ExpectControls; the single tests step through
// sequences in which an earlier choice affects a later one. Manual feed is the recurring case,
// since it changes the setup, the media list and possibly the stored medium. The constants are
// control ids of the dialog.
constexpr int kColorCorrection = 1005, kColorCorrectionLabel = 1034;
constexpr int kMedia = 1006, kQuality = 1007, kIntent = 1008, kIntentLabel = 1037;
constexpr int kManualFeed = 1014, kCheckPrint = 1015, kSmoothing = 1016;

// In the order the list shows them, since the tests compare order too. The manual feed list is the
// same one without its two trays.
const std::vector<std::string> kAllMedia = {"Upper Tray", "Lower Tray", "Paper", "Transparency"};
const std::vector<std::string> kManualMedia = {"Paper", "Transparency"};

class DelmaTest : public test::ModelsATest {};

class DelmaSetupTest : public test::ModelsATest, public testing::WithParamInterface<test::SetupCase> {};

TEST_P(DelmaSetupTest, EmitsTheFragmentsOfTheChoices) {
  OpenDatabase();
  CVantorDelma model(&dialog_);
  ExpectSetup(model, GetParam());
}

// Each medium has its own fragment, 20030 to 20033 in list order, and manual feed changes only the
// argument of 21000: "Paper" stays 20032 with "false" or "true". Quality selects 20043, 20044 or
// 20045. An intent adds a fragment before 32002 when no profile is sent, as with "Calibrated RGB"
// or a Lab image; a CMYK image with a profile sends none.
INSTANTIATE_TEST_SUITE_P(
    Choices, DelmaSetupTest,
    testing::Values(
        test::SetupCase{"Defaults", kRgb, {},
                        {kProfile, {32000}, {20032}, {21000, "false"}, {20044}, {32001}, {20017}, {20016}, {32002}}},
        test::SetupCase{"UpperTray", kCmyk, {Pick(kMedia, "Upper Tray")},
                        {kProfile, {32000}, {20030}, {21000, "false"}, {20044}, {32001}, {20017}, {20016}, {32002}}},
        test::SetupCase{"LowerTrayFastColor", kRgb, {Pick(kMedia, "Lower Tray"), Pick(kQuality, "Fast Color")},
                        {kProfile, {32000}, {20031}, {21000, "false"}, {20043}, {32001}, {20017}, {20016}, {32002}}},
        test::SetupCase{"TransparencyEnhanced", kRgb, {Pick(kMedia, "Transparency"), Pick(kQuality, "Enhanced")},
                        {kProfile, {32000}, {20033}, {21000, "false"}, {20045}, {32001}, {20017}, {20016}, {32002}}},
        test::SetupCase{"ManualFeedPaper", kRgb, {Tick(kManualFeed, 1)},
                        {kProfile, {32000}, {20032}, {21000, "true"}, {20044}, {32001}, {20017}, {20016}, {32002}}},
        // The shortened list shows "Paper", and "Paper" is what the job asks for.
        test::SetupCase{"ManualFeedTurnsAStoredTrayIntoPaper", kRgb, {Pick(kMedia, "Upper Tray"), Tick(kManualFeed, 1)},
                        {kProfile, {32000}, {20032}, {21000, "true"}, {20044}, {32001}, {20017}, {20016}, {32002}}},
        test::SetupCase{"ManualFeedKeepsTransparency", kRgb, {Pick(kMedia, "Transparency"), Tick(kManualFeed, 1)},
                        {kProfile, {32000}, {20033}, {21000, "true"}, {20044}, {32001}, {20017}, {20016}, {32002}}},
        test::SetupCase{"CheckPrintSmoothing", kGrayscale, {Tick(kCheckPrint, 1), Tick(kSmoothing, 1)},
                        {kProfile, {32000}, {20032}, {21000, "false"}, {20044}, {32001}, {20034}, {20027}, {20016}, {32002}}},
        test::SetupCase{"CalibratedRgbIntent", kRgb, {Pick(kColorCorrection, "Calibrated RGB"), Pick(kIntent, "Perceptual")},
                        {{32000}, {20032}, {21000, "false"}, {20044}, {32001}, {20017}, {20016}, {20103}, {32002}}},
        test::SetupCase{"CalibratedRgbPrinterSetting", kRgb, {Pick(kColorCorrection, "Calibrated RGB")},
                        {{32000}, {20032}, {21000, "false"}, {20044}, {32001}, {20017}, {20016}, {32002}}},
        test::SetupCase{"LabImageIntent", kLab, {Pick(kIntent, "Saturation")},
                        {{32000}, {20032}, {21000, "false"}, {20044}, {32001}, {20017}, {20016}, {20102}, {32002}}},
        test::SetupCase{"CmykIntentNotSent", kCmyk, {Pick(kIntent, "Relative Colorimetric")},
                        {kProfile, {32000}, {20032}, {21000, "false"}, {20044}, {32001}, {20017}, {20016}, {32002}}}),
    [](const testing::TestParamInfo<test::SetupCase>& info) { return std::string(info.param.name); });

TEST_F(DelmaTest, UnexpectedMediaAndQualityTextsAreTransparencyAndEnhanced) {
  CVantorDelma model(nullptr);
  // Avoids the need for a profile, as this test opens no database and has no dialog.
  model.m_strChoice[1] = "Calibrated RGB";
  // Neither this text nor the lower-case quality below matches a known entry, so each falls
  // through to the last alternative: 20033 for the medium and 20045 for the quality.
  model.m_strChoice[2] = "Roll";
  model.m_strChoice[3] = "standard";  // compared exactly
  model.BuildPageSetup();
  EXPECT_EQ(model.GetPageSetup(), test::ExpectedSetup("", "", {{32000}, {20033}, {21000, "false"}, {20045}, {32001},
                                                               {20017}, {20016}, {32002}}));
}

TEST_F(DelmaTest, ManualFeedShortensTheMediaListAndTurningItOffRestoresIt) {
  SetImageMode(kRgb);
  CVantorDelma model(&dialog_);
  model.InitDialogOptions();
  EXPECT_EQ(dialog_.Items(kMedia), kAllMedia);
  // The order matters: the tray is chosen while the full list is still there, and ticking the slot
  // then removes it. List, selection and stored choice must all move to "Paper".
  ApplyAll(model, {Pick(kMedia, "Lower Tray"), Tick(kManualFeed, 1)});
  EXPECT_EQ(dialog_.Items(kMedia), kManualMedia);
  EXPECT_EQ(dialog_.Selected(kMedia), "Paper");
  EXPECT_EQ(model.m_strChoice[2], "Paper");
  // A second update while ticked leaves the short list alone.
  model.UpdateControls();
  EXPECT_EQ(dialog_.Items(kMedia), kManualMedia);
  // "Transparency" is in both lists, so the selection must survive the rebuilding of the full one.
  ApplyAll(model, {Pick(kMedia, "Transparency"), Tick(kManualFeed, 0)});
  EXPECT_EQ(dialog_.Items(kMedia), kAllMedia);
  EXPECT_EQ(dialog_.Selected(kMedia), "Transparency");
  EXPECT_EQ(model.m_strChoice[2], "Transparency");
}

TEST_F(DelmaTest, ShowingTheModelAgainStartsWithManualFeedOff) {
  SetImageMode(kRgb);
  CVantorDelma model(&dialog_);
  model.InitDialogOptions();
  ApplyAll(model, {Tick(kManualFeed, 1)});
  dialog_.HideRowControls();
  model.InitDialogOptions();
  // The stored flag and the check box must be cleared together; a flag left on would contradict
  // the full media list expected below.
  EXPECT_EQ(model.m_nCheck[2], 0);
  EXPECT_EQ(dialog_.Check(kManualFeed), 0);
  EXPECT_EQ(dialog_.Items(kMedia), kAllMedia);
  EXPECT_EQ(model.GetResolution(), (CSize{300, 300}));
  EXPECT_EQ(model.GetReferencePaperSize(), (CSize{595, 842}));
}

class DelmaControlsTest : public test::ModelsATest, public testing::WithParamInterface<test::ControlCase> {};

TEST_P(DelmaControlsTest, ShowsAndEnablesTheRows) {
  OpenDatabase();
  CVantorDelma model(&dialog_);
  ExpectControls(model, GetParam());
}

// The intent rows take part only where no profile is used: hidden by default, shown for
// "Calibrated RGB" and for a Lab image. A Lab image also disables the colour correction and its
// label.
INSTANTIATE_TEST_SUITE_P(
    Choices, DelmaControlsTest,
    testing::Values(
        test::ControlCase{"Defaults", kRgb, {}, {1004, kColorCorrection, kMedia, kQuality, 1012, 1013, kManualFeed, kCheckPrint, kSmoothing},
                          {kIntent, kIntentLabel, 1009, 1017}, {kColorCorrection}, {}},
        test::ControlCase{"CalibratedRgb", kRgb, {Pick(kColorCorrection, "Calibrated RGB")}, {kIntent, kIntentLabel}, {}, {}, {}},
        test::ControlCase{"LabImage", kLab, {}, {kIntent, kIntentLabel}, {}, {}, {kColorCorrection, kColorCorrectionLabel}}),
    [](const testing::TestParamInfo<test::ControlCase>& info) { return std::string(info.param.name); });

TEST_F(DelmaTest, MediaBoxesAreInTheOrderThePrologReads) {
  // (bottom, top, left, right) of the page and of the imageable area, from the sheet's table row.
  CVantorDelma model(nullptr);
  const test::MediaBoxes boxes = test::BoxesOf(model, "Letter");
  // The height is 777.84 + 14.16 = 792 points and the width 597.96 + 14.28 = 612.24, about 11 by
  // 8.5 inches. As on the page box, the imageable area ends at 777.84 and 597.96, so only its
  // bottom and left edges differ.
  EXPECT_EQ(boxes.page, (MediaBox{-14.16, 777.84, -14.28, 597.96}));
  EXPECT_EQ(boxes.imageable, (MediaBox{25.68, 777.84, 14.28, 597.96}));
  std::string text;
  model.GetMediaSizeText(text, false);
  EXPECT_EQ(text, "8.5 x 11");
}

}  // namespace
}  // namespace vantor
