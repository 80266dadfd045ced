// Vantor Galio: the page setup for the user's media, slot media, quality, check box and colour
// choices in each image mode, and the rows that the media choice enables and disables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postscript/ImageModes.h"
#include "printers/models/GalioModel.h"
#include "tests/models/ModelFixtureA.h"

namespace vantor {
namespace {

using namespace imagemode;
using test::kProfile;
using test::Pick;
using test::Tick;

// The first two combos have the same ids as in the other models; the rows after the media differ.
constexpr int kColorCorrection = 1005, kColorCorrectionLabel = 1034;
// The slot media row stands between media and quality, so quality is m_strChoice[4] and the intent
// m_strChoice[5]. The slot media counts only while the media is "Multi-Purpose Manual Feed".
constexpr int kMedia = 1006, kSlotMedia = 1007, kSlotMediaLabel = 1036, kQuality = 1008;
constexpr int kIntent = 1009, kIntentLabel = 1038;
// Face up starts ticked, so the cases that change it untick it.
constexpr int kFaceUp = 1014, kCheckPrint = 1015, kSmoothing = 1016;

class GalioTest : public test::ModelsATest {};

class GalioSetupTest : public test::ModelsATest, public testing::WithParamInterface<test::SetupCase> {};

// Opens the database first because most cases expect profile PostScript ahead of the fragments.
TEST_P(GalioSetupTest, EmitsTheFragmentsOfTheChoices) {
  OpenDatabase();
  CVantorGalio model(&dialog_);
  ExpectSetup(model, GetParam());
}

// The order is media, quality, face up or down, check print, then 32001, smoothing and the intent.
// Face up sends 20029 and face down 20028, but manual feed, "Multi-Purpose Tray" and
// "Transparency" send neither, whatever the box holds: ManualFeedCoatedPaper and Transparency
// untick it and still expect no 20028. Check print adds 20010 before 32001, inside the dictionary.
// With manual feed the slot media picks the media fragment, so "Label" gives 21007, while
// SlotMediaIgnoredForTrays stores "Label" and still expects 21016 for the upper tray.
INSTANTIATE_TEST_SUITE_P(
    Choices, GalioSetupTest,
    testing::Values(
        test::SetupCase{"Defaults", kRgb, {}, {kProfile, {32000}, {21014}, {21010}, {20029}, {32001}, {20017}, {32002}}},
        test::SetupCase{"ManualFeedCoatedPaper", kRgb,
                        {Pick(kMedia, "Multi-Purpose Manual Feed"), Pick(kSlotMedia, "Coated Paper"), Tick(kFaceUp, 0)},
                        {kProfile, {32000}, {21005}, {21010}, {32001}, {20017}, {32002}}},
        // The slot's first display stored "Paper" in place of the default, which no list offers.
        test::SetupCase{"ManualFeedFirstShown", kRgb, {Pick(kMedia, "Multi-Purpose Manual Feed")},
                        {kProfile, {32000}, {21002}, {21010}, {32001}, {20017}, {32002}}},
        test::SetupCase{"ManualFeedSecondSide", kCmyk, {Pick(kMedia, "Multi-Purpose Manual Feed"), Pick(kSlotMedia, "Paper 2nd Side")},
                        {kProfile, {32000}, {21003}, {21010}, {32001}, {20017}, {32002}}},
        test::SetupCase{"ManualFeedTransparency", kRgb, {Pick(kMedia, "Multi-Purpose Manual Feed"), Pick(kSlotMedia, "Transparency")},
                        {kProfile, {32000}, {21004}, {21010}, {32001}, {20017}, {32002}}},
        test::SetupCase{"ManualFeedCard", kRgb, {Pick(kMedia, "Multi-Purpose Manual Feed"), Pick(kSlotMedia, "Card or Envelope")},
                        {kProfile, {32000}, {21006}, {21010}, {32001}, {20017}, {32002}}},
        test::SetupCase{"ManualFeedLabel", kRgb, {Pick(kMedia, "Multi-Purpose Manual Feed"), Pick(kSlotMedia, "Label")},
                        {kProfile, {32000}, {21007}, {21010}, {32001}, {20017}, {32002}}},
        test::SetupCase{"ManualFeedFabric", kRgb, {Pick(kMedia, "Multi-Purpose Manual Feed"), Pick(kSlotMedia, "Fabric Transfer")},
                        {kProfile, {32000}, {21008}, {21010}, {32001}, {20017}, {32002}}},
        // The slot's media is ignored for any other media.
        test::SetupCase{"SlotMediaIgnoredForTrays", kRgb, {Pick(kSlotMedia, "Label"), Pick(kMedia, "Upper Tray")},
                        {kProfile, {32000}, {21016}, {21010}, {20029}, {32001}, {20017}, {32002}}},
        test::SetupCase{"MiddleTrayFaceDown", kRgb, {Pick(kMedia, "Middle Tray"), Tick(kFaceUp, 0)},
                        {kProfile, {32000}, {21017}, {21010}, {20028}, {32001}, {20017}, {32002}}},
        test::SetupCase{"LowerTray", kGrayscale, {Pick(kMedia, "Lower Tray")},
                        {kProfile, {32000}, {21018}, {21010}, {20029}, {32001}, {20017}, {32002}}},
        test::SetupCase{"MultiPurposeTray", kRgb, {Pick(kMedia, "Multi-Purpose Tray")},
                        {kProfile, {32000}, {21019}, {21010}, {32001}, {20017}, {32002}}},
        test::SetupCase{"Transparency", kRgb, {Pick(kMedia, "Transparency"), Tick(kFaceUp, 0)},
                        {kProfile, {32000}, {21015}, {21010}, {32001}, {20017}, {32002}}},
        test::SetupCase{"FastMonochrome", kRgb, {Pick(kQuality, "Fast Monochrome")},
                        {kProfile, {32000}, {21014}, {20038}, {20029}, {32001}, {20017}, {32002}}},
        test::SetupCase{"FastColor", kRgb, {Pick(kQuality, "Fast Color")},
                        {kProfile, {32000}, {21014}, {21009}, {20029}, {32001}, {20017}, {32002}}},
        test::SetupCase{"Presentation", kRgb, {Pick(kQuality, "Presentation")},
                        {kProfile, {32000}, {21014}, {21013}, {20029}, {32001}, {20017}, {32002}}},
        test::SetupCase{"PremiumCheckPrintSmoothing", kRgb, {Pick(kQuality, "Premium"), Tick(kCheckPrint, 1), Tick(kSmoothing, 1)},
                        {kProfile, {32000}, {21014}, {21012}, {20029}, {20010}, {32001}, {20027}, {32002}}},
        test::SetupCase{"CalibratedRgbIntent", kRgb, {Pick(kColorCorrection, "Calibrated RGB"), Pick(kIntent, "Relative Colorimetric")},
                        {{32000}, {21014}, {21010}, {20029}, {32001}, {20017}, {20101}, {32002}}},
        test::SetupCase{"LabImageIntent", kLab, {Pick(kIntent, "Perceptual")},
                        {{32000}, {21014}, {21010}, {20029}, {32001}, {20017}, {20103}, {32002}}},
        test::SetupCase{"CmykIntentNotSent", kCmyk, {Pick(kIntent, "Saturation")},
                        {kProfile, {32000}, {21014}, {21010}, {20029}, {32001}, {20017}, {32002}}}),
    [](const testing::TestParamInfo<test::SetupCase>& info) { return std::string(info.param.name); });

// Writes straight into m_strChoice with no dialog attached, to reach texts that a user could not
// pick from the lists.
TEST_F(GalioTest, StoredTextsWithoutTheDialogReachTheirOtherBranches) {
  CVantorGalio model(nullptr);
  // Leaves the profile out, so the expected text starts with the fragments and the database need
  // not be open.
  model.m_strChoice[1] = "Calibrated RGB";
  // The default slot media, before any display replaced it, is the printer's own setting.
  model.m_strChoice[2] = "Multi-Purpose Manual Feed";
  model.BuildPageSetup();
  // With m_strChoice[3] still at its default the result is 21001, which no setup case made through
  // the dialog can give.
  EXPECT_EQ(model.GetPageSetup(), test::ExpectedSetup("", "", {{32000}, {21001}, {21010}, {32001}, {20017}, {32002}}));
  // A media text that is no entry is treated like "Lower Tray": 21018, and the face up fragment is
  // back because the media is no longer manual feed.
  model.m_strChoice[2] = "Roll";
  // A quality text that is no entry gives 20038, the fragment of "Fast Monochrome".
  model.m_strChoice[4] = "Draft";
  model.BuildPageSetup();
  // The expected text holds one setup, so a second BuildPageSetup must replace the first result
  // and not append to it.
  EXPECT_EQ(model.GetPageSetup(), test::ExpectedSetup("", "", {{32000}, {21018}, {20038}, {20029}, {32001}, {20017}, {32002}}));
}

class GalioControlsTest : public test::ModelsATest, public testing::WithParamInterface<test::ControlCase> {};

TEST_P(GalioControlsTest, ShowsAndEnablesTheRows) {
  OpenDatabase();
  CVantorGalio model(&dialog_);
  ExpectControls(model, GetParam());
}

// As the lists run shown, hidden, enabled and disabled, ManualFeed and ManualFeedThenTray are
// mirror images: manual feed enables the slot media with its label and disables face up, and a
// tray turns both back. "Multi-Purpose Tray" and "Transparency" disable face up as well as the
// slot media, so the two rows are not simply opposites. 1010 and 1017 lie just beyond the last
// rows in use.
INSTANTIATE_TEST_SUITE_P(
    Choices, GalioControlsTest,
    testing::Values(
        test::ControlCase{"Defaults", kRgb, {}, {1004, kColorCorrection, kMedia, kSlotMedia, kQuality, 1012, 1013, kFaceUp, kCheckPrint, kSmoothing},
                          {kIntent, kIntentLabel, 1010, 1017}, {kFaceUp, kColorCorrection}, {kSlotMedia, kSlotMediaLabel}},
        test::ControlCase{"ManualFeed", kRgb, {Pick(kMedia, "Multi-Purpose Manual Feed")}, {}, {},
                          {kSlotMedia, kSlotMediaLabel}, {kFaceUp}},
        test::ControlCase{"ManualFeedThenTray", kRgb, {Pick(kMedia, "Multi-Purpose Manual Feed"), Pick(kMedia, "Lower Tray")},
                          {}, {}, {kFaceUp}, {kSlotMedia, kSlotMediaLabel}},
        test::ControlCase{"MultiPurposeTray", kRgb, {Pick(kMedia, "Multi-Purpose Tray")}, {}, {}, {}, {kFaceUp, kSlotMedia}},
        test::ControlCase{"Transparency", kRgb, {Pick(kMedia, "Transparency")}, {}, {}, {}, {kFaceUp, kSlotMedia}},
        test::ControlCase{"CalibratedRgb", kRgb, {Pick(kColorCorrection, "Calibrated RGB")}, {kIntent, kIntentLabel}, {}, {}, {}},
        test::ControlCase{"LabImage", kLab, {}, {kIntent, kIntentLabel}, {}, {}, {kColorCorrection, kColorCorrectionLabel}}),
    [](const testing::TestParamInfo<test::ControlCase>& info) { return std::string(info.param.name); });

TEST_F(GalioTest, SlotMediaDefaultIsReplacedByTheFirstEntryOnFirstDisplay) {
  OpenDatabase();
  SetImageMode(kRgb);
  CVantorGalio model(&dialog_);
  // Checked before InitDialogOptions, since the first display overwrites this text for good.
  EXPECT_EQ(model.m_strChoice[3], "Use Printer Setting");
  model.InitDialogOptions();
  // The stored text changes along with the combo, so a page setup built after the dialog was shown
  // sends 21002 for manual feed, not 21001.
  EXPECT_EQ(model.m_strChoice[3], "Paper");
  EXPECT_EQ(dialog_.Selected(kSlotMedia), "Paper");
  EXPECT_EQ(dialog_.Selected(kIntent), "Use printer's default");
  // By contrast the intent default stays as stored, as it differs from its list entry in capitals
  // only.
  EXPECT_EQ(model.m_strChoice[5], "Use Printer's Default");
  EXPECT_EQ(model.GetReferencePaperSize(), (CSize{612, 1008}));
}

// Runs without a dialog or database, as the sheet's numbers are in the model itself.
TEST_F(GalioTest, MediaBoxesAreInTheOrderThePrologReads) {
  // (bottom, top, left, right) of the page and of the imageable area, from the sheet's table row.
  CVantorGalio model(nullptr);
  const test::MediaBoxes boxes = test::BoxesOf(model, "Legal");
  // The differences give the sheet's size: 991.74 + 16.2599 is 1008 high and 601.68 + 10.32 is 612
  // wide, the same as the reference size in the test above.
  EXPECT_EQ(boxes.page, (MediaBox{-16.2599, 991.74, -10.32, 601.68}));
  EXPECT_EQ(boxes.imageable, (MediaBox{16.2599, 991.62, 10.32, 601.68}));
  std::string text;
  model.GetMediaSizeText(text, false);
  // 612 / 72 = 8.5 and 1008 / 72 = 14, written without trailing zeros.
  EXPECT_EQ(text, "8.5 x 14");
}

}  // namespace
}  // namespace vantor
