// Vantor Jorra: the page setup for the user's media, quality, check box and colour choices in
// each image mode, and the dialog rows the same choices show, hide, enable and disable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postscript/ImageModes.h"
#include "printers/models/JorraModel.h"
#include "tests/models/ModelFixtureA.h"

namespace vantor {
namespace {

using namespace imagemode;
using test::kProfile;
using test::Pick;
using test::Tick;

// Controls of the Jorra's rows.
constexpr int kColorCorrection = 1005, kColorCorrectionLabel = 1034;
// Take 1004 from a control id and you get the index of that row's text in m_strChoice: kMedia is
// 1006 and its text is entry 2, kIntent is 1008 and its text is entry 4. The tests below use both
// numberings, so an id and its index have to change together.
constexpr int kMedia = 1006, kQuality = 1007, kIntent = 1008, kIntentLabel = 1037;
constexpr int kCompress = 1012, kFastPreview = 1013, kFaceUp = 1014, kCheckPrint = 1015, kSmoothing = 1016;

// An empty fixture that gives the plain TEST_F cases a suite of their own. GoogleTest wants one
// fixture class per suite name, so they can't share a name with the parameterized suites.
class JorraTest : public test::ModelsATest {};

// WithParamInterface adds just the parameter. ModelsATest already is a testing::Test, and
// TestWithParam would bring in that base a second time.
class JorraSetupTest : public test::ModelsATest, public testing::WithParamInterface<test::SetupCase> {};

TEST_P(JorraSetupTest, EmitsTheFragmentsOfTheChoices) {
  OpenDatabase();
  CVantorJorra model(&dialog_);
  // The comparison covers the order of the fragments as well as their presence. "Defaults" expects
  // the profile, 32000, media 77706, quality 77704, face-up 77719, 32001, smoothing-off 77725 and
  // the closing 32002.
  ExpectSetup(model, GetParam());
}

// Read a case by its difference from "Defaults": picking "Fast Color" swaps 77704 for 77702, and
// ticking smoothing swaps 77725 for 77724. The media choice also moves entries. For "Transparency"
// 77707 stands on both sides of the face-up entry 77719, and for "Multi-Purpose Tray" 77719 comes
// before the media entry 77711. Clearing the face-up box gives 77720 for "Upper Tray" but leaves
// 77719 for those two media.
INSTANTIATE_TEST_SUITE_P(
    Choices, JorraSetupTest,
    testing::Values(
        test::SetupCase{"Defaults", kRgb, {}, {kProfile, {32000}, {77706}, {77704}, {77719}, {32001}, {77725}, {32002}}},
        // Transparencies come out face up: the face-up check is not consulted.
        test::SetupCase{"TransparencyFaceDownTicked", kRgb, {Pick(kMedia, "Transparency"), Tick(kFaceUp, 0)},
                        {kProfile, {32000}, {77707}, {77719}, {77707}, {77704}, {32001}, {77725}, {32002}}},
        test::SetupCase{"MultiPurposeTrayFaceDownTicked", kRgb, {Pick(kMedia, "Multi-Purpose Tray"), Tick(kFaceUp, 0)},
                        {kProfile, {32000}, {77719}, {77711}, {77704}, {32001}, {77725}, {32002}}},
        test::SetupCase{"UpperTrayFaceDown", kCmyk, {Pick(kMedia, "Upper Tray"), Tick(kFaceUp, 0)},
                        {kProfile, {32000}, {77708}, {77704}, {77720}, {32001}, {77725}, {32002}}},
        test::SetupCase{"MiddleTrayPremiumMonochromeCheckPrint", kGrayscale,
                        {Pick(kMedia, "Middle Tray"), Pick(kQuality, "Premium Monochrome"), Tick(kCheckPrint, 1)},
                        {kProfile, {32000}, {77709}, {77701}, {77719}, {77723}, {32001}, {77725}, {32002}}},
        test::SetupCase{"LowerTrayFastMonochromeSmoothing", kRgb,
                        {Pick(kMedia, "Lower Tray"), Pick(kQuality, "Fast Monochrome"), Tick(kSmoothing, 1)},
                        {kProfile, {32000}, {77710}, {77700}, {77719}, {32001}, {77724}, {32002}}},
        test::SetupCase{"FastColor", kRgb, {Pick(kQuality, "Fast Color")},
                        {kProfile, {32000}, {77706}, {77702}, {77719}, {32001}, {77725}, {32002}}},
        test::SetupCase{"Presentation", kRgb, {Pick(kQuality, "Presentation")},
                        {kProfile, {32000}, {77706}, {77703}, {77719}, {32001}, {77725}, {32002}}},
        test::SetupCase{"Premium", kRgb, {Pick(kQuality, "Premium")},
                        {kProfile, {32000}, {77706}, {77705}, {77719}, {32001}, {77725}, {32002}}},
        // "Calibrated RGB" sends no profile; the intent follows the smoothing fragment.
        test::SetupCase{"CalibratedRgbWithIntent", kRgb, {Pick(kColorCorrection, "Calibrated RGB"), Pick(kIntent, "Saturation")},
                        {{32000}, {77706}, {77704}, {77719}, {32001}, {77725}, {20102}, {32002}}},
        test::SetupCase{"CalibratedRgbPrintersDefaultIntent", kRgb,
                        {Pick(kColorCorrection, "Calibrated RGB"), Pick(kIntent, "Use printer's default")},
                        {{32000}, {77706}, {77704}, {77719}, {32001}, {77725}, {32002}}},
        // The stored default differs from the list entry in case only: nothing is emitted.
        test::SetupCase{"CalibratedRgbStoredDefaultIntent", kRgb, {Pick(kColorCorrection, "Calibrated RGB")},
                        {{32000}, {77706}, {77704}, {77719}, {32001}, {77725}, {32002}}},
        test::SetupCase{"LabImageIntent", kLab, {Pick(kIntent, "Absolute Colorimetric")},
                        {{32000}, {77706}, {77704}, {77719}, {32001}, {77725}, {20100}, {32002}}},
        // Without "Calibrated RGB" or a Lab image the chosen intent is not sent.
        test::SetupCase{"CmykIntentNotSent", kCmyk, {Pick(kIntent, "Perceptual")},
                        {kProfile, {32000}, {77706}, {77704}, {77719}, {32001}, {77725}, {32002}}},
        test::SetupCase{"GrayscaleIntentNotSent", kGrayscale, {Pick(kIntent, "Relative Colorimetric")},
                        {kProfile, {32000}, {77706}, {77704}, {77719}, {32001}, {77725}, {32002}}}),
    [](const testing::TestParamInfo<test::SetupCase>& info) { return std::string(info.param.name); });

TEST_F(JorraTest, UnknownChoicesEmitNothingForTheirStep) {
  // A settings file may hold texts no list offers; without the dialog they reach the setup.
  OpenDatabase();
  CVantorJorra model(nullptr);
  // Entries 1, 2 and 3 are the colour correction, media and quality texts. They are written
  // straight into the model because there is no combo box here to pick them from.
  model.m_strChoice[1] = "No Such Profile";
  model.m_strChoice[2] = "Roll";
  model.m_strChoice[3] = "Draft";
  model.BuildPageSetup();
  // Against the "Defaults" case the profile, the media entry 77706 and the quality entry 77704 are
  // gone, while the fragments around them stay. An unmatched text must therefore drop its own step
  // without falling back to a default or cutting the setup short.
  EXPECT_EQ(model.GetPageSetup(), test::ExpectedSetup("", "", {{32000}, {77719}, {32001}, {77725}, {32002}}));
}

class JorraControlsTest : public test::ModelsATest, public testing::WithParamInterface<test::ControlCase> {};

TEST_P(JorraControlsTest, ShowsAndEnablesTheRows) {
  OpenDatabase();
  CVantorJorra model(&dialog_);
  // The four lists of a case are the controls expected to be shown, hidden, enabled and disabled,
  // in that order. A case names just the controls it is about, so an id left out of its lists is
  // not a statement about that control.
  ExpectControls(model, GetParam());
}

// The cases with two picks check the way back: "Transparency" disables the face-up box and "Paper"
// must enable it again, and leaving "Calibrated RGB" must hide the intent row again. A handler
// that switches a control in one direction passes the single-pick cases and fails these.
INSTANTIATE_TEST_SUITE_P(
    Choices, JorraControlsTest,
    testing::Values(
        test::ControlCase{"Defaults", kRgb, {},
                          {1004, kColorCorrection, kMedia, kQuality, kCompress, kFastPreview, kFaceUp, kCheckPrint, kSmoothing},
                          {kIntent, kIntentLabel, 1009, 1017},
                          {kColorCorrection, kFaceUp}, {}},
        test::ControlCase{"Transparency", kRgb, {Pick(kMedia, "Transparency")}, {kFaceUp}, {}, {}, {kFaceUp}},
        test::ControlCase{"MultiPurposeTray", kRgb, {Pick(kMedia, "Multi-Purpose Tray")}, {kFaceUp}, {}, {}, {kFaceUp}},
        test::ControlCase{"BackToPaper", kRgb, {Pick(kMedia, "Transparency"), Pick(kMedia, "Paper")}, {}, {}, {kFaceUp}, {}},
        test::ControlCase{"CalibratedRgb", kRgb, {Pick(kColorCorrection, "Calibrated RGB")}, {kIntent, kIntentLabel}, {}, {}, {}},
        test::ControlCase{"CalibratedRgbThenProfile", kRgb,
                          {Pick(kColorCorrection, "Calibrated RGB"), Pick(kColorCorrection, "Vivid Color")},
                          {}, {kIntent, kIntentLabel}, {}, {}},
        test::ControlCase{"LabImage", kLab, {}, {kIntent, kIntentLabel}, {}, {}, {kColorCorrection, kColorCorrectionLabel}},
        test::ControlCase{"CmykImage", kCmyk, {}, {}, {kIntent, kIntentLabel}, {kColorCorrection}, {}}),
    [](const testing::TestParamInfo<test::ControlCase>& info) { return std::string(info.param.name); });

TEST_F(JorraTest, IntentComboShowsTheListEntryAndKeepsTheStoredDefault) {
  OpenDatabase();
  SetImageMode(kRgb);
  CVantorJorra model(&dialog_);
  model.InitDialogOptions();
  // The list entry and the stored text differ in the case of two letters, "printer's default"
  // against "Printer's Default". The combo must still find its entry, and showing it must not
  // write the entry's spelling back into the choice.
  EXPECT_EQ(dialog_.Selected(kIntent), "Use printer's default");
  EXPECT_EQ(model.m_strChoice[4], "Use Printer's Default");
  // Comparing whole vectors fixes the order and the number of the entries, so a new or moved tray
  // has to be reflected here.
  EXPECT_EQ(dialog_.Items(kMedia), (std::vector<std::string>{"Paper", "Transparency", "Upper Tray", "Middle Tray",
                                                             "Lower Tray", "Multi-Purpose Tray"}));
  EXPECT_EQ(dialog_.Selected(kQuality), "Standard");
  EXPECT_EQ(dialog_.Selected(kColorCorrection), "Automatic");
  EXPECT_EQ(model.GetResolution(), (CSize{600, 600}));
  // At 72 points to the inch this is 612 / 72 = 8.5 by 1008 / 72 = 14 inches.
  EXPECT_EQ(model.GetReferencePaperSize(), (CSize{612, 1008}));
}

TEST_F(JorraTest, MediaBoxesAreInTheOrderThePrologReads) {
  // (bottom, top, left, right) of the page and of the imageable area, from the sheet's table row.
  CVantorJorra model(nullptr);
  // There is neither a dialog nor an opened database in this test, so the sheet's boxes must be
  // found without them.
  const test::MediaBoxes boxes = test::BoxesOf(model, "A4");
  // The page box has its origin inside the sheet, 13.44 from the left and 13.94 from the bottom
  // edge, which makes those two edges negative. The sheet is 581.56 + 13.44 = 595 wide and 828.06
  // + 13.94 = 842 high.
  EXPECT_EQ(boxes.page, (MediaBox{-13.94, 828.06, -13.44, 581.56}));
  // The far edges are close to those of the page box but not equal, 828.02 against 828.06 and
  // 581.76 against 581.56. They can't be derived from one another, and a mix-up of the two boxes
  // shows up here.
  EXPECT_EQ(boxes.imageable, (MediaBox{13.94, 828.02, 13.44, 581.76}));
  std::string text;
  model.GetMediaSizeText(text, false);
  // With false the text is in inches, worked out from the size in points: 595 / 72 = 8.26 and 842
  // / 72 = 11.69.
  EXPECT_EQ(text, "8.26 x 11.69");
}

}  // namespace
}  // namespace vantor
