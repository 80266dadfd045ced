// Vantor Estra: the page setup it assembles for the user's choices and the image mode, and the
// controls it shows or disables for "Calibrated RGB" and Lab images.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/Resources.h"
#include "postscript/ImageModes.h"
#include "printers/models/EstraModel.h"
#include "tests/models/ModelFixtureB.h"

namespace vantor {
namespace {

using test::Change;
using test::Frag;
using test::Pick;
using test::Stored;
using test::Tick;

// Control ids of the dialog's rows. A combo's id is 1004 plus its index in m_strChoice, so the
// intent at 1008 is m_strChoice[4]; a check box's id is 1012 plus its index in m_nCheck, so
// smoothing at 1016 is m_nCheck[4]. The tests use both forms, so a row that moves in the model
// must move in both.
constexpr int kMediaSizeCombo = 1004;
constexpr int kColorCombo = 1005;
constexpr int kMediaCombo = 1006;
constexpr int kQualityCombo = 1007;
constexpr int kIntentCombo = 1008;
// A label's id lies 29 above that of its combo: 1005 and 1034 for the colour correction, 1008 and
// 1037 for the intent.
constexpr int kColorLabel = 1034;
constexpr int kIntentLabel = 1037;
constexpr int kCompressCheck = 1012;
constexpr int kFastPreviewCheck = 1013;
constexpr int kCheckPrintCheck = 1015;
constexpr int kSmoothingCheck = 1016;
constexpr int kColorStripCheck = 1017;

// PostScript of the built-in "Vivid Color" profile of the "Vantor Estra" family.
constexpr int kVividColorPostScript = 13211;

// The manual feed entry. It is the same in each setup case because showing the model resets
// m_nCheck[2] to 0, which ManualFeedIsClearedEachTimeTheModelIsShown checks.
const Frag kFalse21000{21000, "false"};

class EstraTest : public test::CustomModelTest {};

// One row of the setup table. The name also becomes the test's suffix, so GoogleTest needs it to
// be unique and made of letters, digits and underscores.
struct SetupCase {
  const char* name;
  int16_t imageMode;
  // Pairs of an m_strChoice index and a text, for values that a click could not produce, such as
  // {2, "paper"} in the wrong letters.
  Stored stored;
  // Applied in the order written, which matters where one choice disables or reveals the row of
  // another.
  std::vector<Change> changes;
  bool profile;  // the PostScript of "Vivid Color" comes first
  // The whole expected sequence after the profile, in output order, including the fragments that
  // do not depend on a choice.
  std::vector<Frag> fragments;
};
// GoogleTest finds this overload through the namespace of SetupCase and prints the case's name in
// a failure, where it would otherwise dump the struct's bytes.
void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class EstraSetupTest : public EstraTest, public testing::WithParamInterface<SetupCase> {};

TEST_P(EstraSetupTest, EmitsTheFragmentsOfTheChoices) {
  const SetupCase& c = GetParam();
  // The mode is set before the model is built and shown, since the rows on display depend on it as
  // well as the page setup.
  SetImageMode(c.imageMode);
  CVantorEstra model(&dialog_);
  Show(model, c.stored, c.changes);
  model.BuildPageSetup();
  const std::string profile = c.profile ? LoadString(kVividColorPostScript) : std::string();
  // Compares the complete text, so a fragment that is missing, extra or out of order fails the
  // case, as does profile PostScript where none is expected.
  EXPECT_EQ(model.GetPageSetup(), profile + test::ExpectedSetup(c.fragments));
}

using namespace imagemode;

// The default sequence has seven fragments, and most choices swap one in place: "Upper Tray" turns
// 20032 into 20030, "Fast Color" turns 20036 into 20035. CheckPrintSmoothingStrip shows what is
// added and where: 20034 comes right after 32001, 20027 replaces 20017, and 19100 comes just
// before 32002, which makes nine. An intent such as 20102 takes that same place before 32002; no
// case has both, because the intent is sent only where the strip is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, EstraSetupTest,
    testing::Values(
        // Defaults: paper class, standard quality, manual feed off, smoothing off.
        SetupCase{"DefaultsRgb", kRgb, {}, {}, true,
                  {{32000}, {20032}, kFalse21000, {20036}, {32001}, {20017}, {32002}}},
        SetupCase{"DefaultsCmyk", kCmyk, {}, {}, true,
                  {{32000}, {20032}, kFalse21000, {20036}, {32001}, {20017}, {32002}}},
        SetupCase{"DefaultsGrayscale", kGrayscale, {}, {}, true,
                  {{32000}, {20032}, kFalse21000, {20036}, {32001}, {20017}, {32002}}},
        // Lab: no colour correction, no strip even when ticked; the default intent sends nothing.
        SetupCase{"DefaultsLab", kLab, {}, {Tick(kColorStripCheck, 1)}, false,
                  {{32000}, {20032}, kFalse21000, {20036}, {32001}, {20017}, {32002}}},
        SetupCase{"LabWithIntent", kLab, {}, {Pick(kIntentCombo, "Saturation")}, false,
                  {{32000}, {20032}, kFalse21000, {20036}, {32001}, {20017}, {20102}, {32002}}},
        // "Calibrated RGB": no profile, the intent is sent, a ticked strip is not.
        SetupCase{"CalibratedRgbWithIntent", kRgb, {},
                  {Tick(kColorStripCheck, 1), Pick(kColorCombo, "Calibrated RGB"),
                   Pick(kIntentCombo, "Perceptual")},
                  false, {{32000}, {20032}, kFalse21000, {20036}, {32001}, {20017}, {20103}, {32002}}},
        SetupCase{"CalibratedRgbAbsolute", kRgb, {},
                  {Pick(kColorCombo, "Calibrated RGB"), Pick(kIntentCombo, "Absolute Colorimetric")},
                  false, {{32000}, {20032}, kFalse21000, {20036}, {32001}, {20017}, {20100}, {32002}}},
        SetupCase{"CalibratedRgbRelative", kRgb, {},
                  {Pick(kColorCombo, "Calibrated RGB"), Pick(kIntentCombo, "Relative Colorimetric")},
                  false, {{32000}, {20032}, kFalse21000, {20036}, {32001}, {20017}, {20101}, {32002}}},
        SetupCase{"CalibratedRgbPrintersDefault", kRgb, {},
                  {Pick(kColorCombo, "Calibrated RGB"), Pick(kIntentCombo, "Use printer's default")},
                  false, {{32000}, {20032}, kFalse21000, {20036}, {32001}, {20017}, {32002}}},
        // A stored intent without "Calibrated RGB" or a Lab image is not sent.
        SetupCase{"IntentNeedsCalibratedRgb", kRgb, {{4, "Perceptual"}}, {}, true,
                  {{32000}, {20032}, kFalse21000, {20036}, {32001}, {20017}, {32002}}},
        // Media sources and classes.
        SetupCase{"UpperTray", kRgb, {}, {Pick(kMediaCombo, "Upper Tray")}, true,
                  {{32000}, {20030}, kFalse21000, {20036}, {32001}, {20017}, {32002}}},
        SetupCase{"LowerTray", kRgb, {}, {Pick(kMediaCombo, "Lower Tray")}, true,
                  {{32000}, {20031}, kFalse21000, {20036}, {32001}, {20017}, {32002}}},
        SetupCase{"Transparency", kRgb, {}, {Pick(kMediaCombo, "Transparency")}, true,
                  {{32000}, {20033}, kFalse21000, {20036}, {32001}, {20017}, {32002}}},
        // "Any Tray" lets the printer choose, and does not ask for transparencies.
        SetupCase{"AnyTray", kRgb, {}, {Pick(kMediaCombo, "Any Tray")}, true,
                  {{32000}, {20011}, kFalse21000, {20036}, {32001}, {20017}, {32002}}},
        SetupCase{"MediaInOtherLettersIsAnyTray", kRgb, {{2, "paper"}}, {}, true,
                  {{32000}, {20011}, kFalse21000, {20036}, {32001}, {20017}, {32002}}},
        // Qualities; a text that is no entry is "Enhanced".
        SetupCase{"FastColor", kRgb, {}, {Pick(kQualityCombo, "Fast Color")}, true,
                  {{32000}, {20032}, kFalse21000, {20035}, {32001}, {20017}, {32002}}},
        SetupCase{"Enhanced", kRgb, {}, {Pick(kQualityCombo, "Enhanced")}, true,
                  {{32000}, {20032}, kFalse21000, {20037}, {32001}, {20017}, {32002}}},
        SetupCase{"QualityInOtherLettersIsEnhanced", kRgb, {{3, "standard"}}, {}, true,
                  {{32000}, {20032}, kFalse21000, {20037}, {32001}, {20017}, {32002}}},
        // Check print after the dictionary, smoothing on, then the strip before the image.
        SetupCase{"CheckPrintSmoothingStrip", kRgb, {},
                  {Tick(kCheckPrintCheck, 1), Tick(kSmoothingCheck, 1), Tick(kColorStripCheck, 1)},
                  true,
                  {{32000}, {20032}, kFalse21000, {20036}, {32001}, {20034}, {20027}, {19100}, {32002}}},
        // Checks with no fragment of their own leave the setup alone.
        SetupCase{"CompressAndFastPreview", kRgb, {},
                  {Tick(kCompressCheck, 0), Tick(kFastPreviewCheck, 1), Pick(kMediaSizeCombo, "A3")},
                  true, {{32000}, {20032}, kFalse21000, {20036}, {32001}, {20017}, {32002}}}),
    [](const testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

// Sets the stored value before the first display and follows it through the three places where it
// could survive: the model's field, the check box at 1014 and the page setup.
TEST_F(EstraTest, ManualFeedIsClearedEachTimeTheModelIsShown) {
  CVantorEstra model(&dialog_);
  model.m_nCheck[2] = 1;  // as a settings file may hold it
  model.InitDialogOptions();
  EXPECT_EQ(model.m_nCheck[2], 0);
  EXPECT_EQ(dialog_.Check(1014), 0);
  model.BuildPageSetup();
  // A substring search is enough here, as the other fragments are covered by the setup cases; the
  // single fragment is rendered by the same helper as a full setup.
  EXPECT_NE(model.GetPageSetup().find(test::ExpectedSetup({kFalse21000})), std::string::npos);
}

// --- Controls -----------------------------------------------------------------------------------

struct ControlsCase {
  const char* name;
  int16_t imageMode;
  std::vector<Change> changes;
  // Holds for the combo and its label together; one without the other fails the case.
  bool intentShown;
  // Whether the check box can be used, which is separate from stripOn: a box may be enabled but
  // not ticked, as in DefaultsRgb, or ticked but disabled, as in Lab.
  bool stripEnabled;
  // Also holds for a combo and its label. Only a Lab image turns it off in the cases below.
  bool colorEnabled;
  bool stripOn;  // IsColorStripOn
};
void PrintTo(const ControlsCase& c, std::ostream* os) { *os << c.name; }

class EstraControlsTest : public EstraTest, public testing::WithParamInterface<ControlsCase> {};

TEST_P(EstraControlsTest, ShowsIntentAndStripForTheColourCorrection) {
  const ControlsCase& c = GetParam();
  SetImageMode(c.imageMode);
  CVantorEstra model(&dialog_);
  Show(model, {}, c.changes);
  EXPECT_EQ(dialog_.Visible(kIntentCombo), c.intentShown);
  EXPECT_EQ(dialog_.Visible(kIntentLabel), c.intentShown);
  EXPECT_EQ(dialog_.Enabled(kColorStripCheck), c.stripEnabled);
  EXPECT_EQ(dialog_.Enabled(kColorCombo), c.colorEnabled);
  EXPECT_EQ(dialog_.Enabled(kColorLabel), c.colorEnabled);
  // The model's answer must combine the tick with the colour correction in force, so it is checked
  // apart from the state of the control.
  EXPECT_EQ(model.IsColorStripOn(), c.stripOn);
}

// In CalibratedRgb the strip is ticked first, and the later pick disables its box and makes
// IsColorStripOn false. BackFromCalibratedRgb then picks "Vivid Color" and expects the strip on
// again without a new tick, so disabling the box must not erase the user's choice.
INSTANTIATE_TEST_SUITE_P(
    Cases, EstraControlsTest,
    testing::Values(
        ControlsCase{"DefaultsRgb", kRgb, {}, false, true, true, false},
        ControlsCase{"StripOnRgb", kRgb, {Tick(kColorStripCheck, 1)}, false, true, true, true},
        ControlsCase{"StripOnCmyk", kCmyk, {Tick(kColorStripCheck, 1)}, false, true, true, true},
        ControlsCase{"StripOnGrayscale", kGrayscale, {Tick(kColorStripCheck, 1)}, false, true, true, true},
        ControlsCase{"CalibratedRgb", kRgb, {Tick(kColorStripCheck, 1), Pick(kColorCombo, "Calibrated RGB")},
                     true, false, true, false},
        ControlsCase{"BackFromCalibratedRgb", kRgb,
                     {Tick(kColorStripCheck, 1), Pick(kColorCombo, "Calibrated RGB"),
                      Pick(kColorCombo, "Vivid Color")},
                     false, true, true, true},
        ControlsCase{"Lab", kLab, {Tick(kColorStripCheck, 1)}, true, false, false, false}),
    [](const testing::TestParamInfo<ControlsCase>& info) { return std::string(info.param.name); });

TEST_F(EstraTest, ShowsItsRowsWithDefaults) {
  CVantorEstra model(&dialog_);
  model.InitDialogOptions();
  EXPECT_EQ(dialog_.Selected(kMediaSizeCombo), "Letter");
  EXPECT_EQ(dialog_.Selected(kColorCombo), "Vivid Color");
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments; the CSize checks below need them for the same reason.
  EXPECT_EQ(dialog_.Items(kMediaCombo),
            (std::vector<std::string>{"Upper Tray", "Lower Tray", "Paper", "Transparency", "Any Tray"}));
  EXPECT_EQ(dialog_.Selected(kMediaCombo), "Paper");
  EXPECT_EQ(dialog_.Items(kQualityCombo), (std::vector<std::string>{"Fast Color", "Standard", "Enhanced"}));
  EXPECT_EQ(dialog_.Selected(kQualityCombo), "Standard");
  // The combo shows the list's spelling; the stored default keeps its own.
  EXPECT_EQ(dialog_.Selected(kIntentCombo), "Use printer's default");
  // Both spellings must send no intent: DefaultsLab covers this stored one and
  // CalibratedRgbPrintersDefault the one picked from the list.
  EXPECT_EQ(model.m_strChoice[4], "Use Printer's Default");
  EXPECT_EQ(dialog_.Items(kMediaSizeCombo).size(), 17u);
  EXPECT_EQ(dialog_.Items(kMediaSizeCombo).back(), "Custom");
  // Compression starts ticked, which is why CompressAndFastPreview has to untick it to make a
  // change.
  EXPECT_EQ(dialog_.Check(kCompressCheck), 1);
  // The six check rows take 1012 to 1017, so 1018 would be the seventh.
  EXPECT_FALSE(dialog_.Visible(1018));  // no seventh check row
  EXPECT_EQ(model.GetResolution(), (CSize{300, 300}));
  EXPECT_EQ(model.GetReferencePaperSize(), (CSize{942, 1336}));  // Tabloid Maximum
  EXPECT_EQ(model.GetDisplayName(), "Vantor Estra");
}

TEST_F(EstraTest, PrologFieldFollowsImageSmoothing) {
  CVantorEstra model(&dialog_);
  model.InitDialogOptions();
  for (int smoothing : {0, 1}) {
    model.m_nCheck[4] = smoothing;
    PrologFieldTable fields;
    // A value the model does not write, so the pass with smoothing off proves that "false" is
    // really stored and not just left over.
    fields['N'] = "unset";
    model.AdjustPrologFields(fields);
    EXPECT_EQ(fields['N'], smoothing ? "true" : "false");
  }
}

}  // namespace
}  // namespace vantor
