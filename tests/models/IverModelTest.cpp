// Vantor Iver: the page setup it assembles for the user's choices and the image mode, the
// controls it shows or disables, and the prolog field that follows image smoothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/Resources.h"
#include "postscript/ImageModes.h"
#include "printers/models/IverModel.h"
#include "tests/models/ModelFixtureB.h"

namespace vantor {
namespace {

using test::Change;
using test::Frag;
using test::Pick;
using test::Stored;
using test::Tick;

// Eight combos fill 1004 to 1011, so the cut at 1009 is m_strChoice[5], the index that
// CutInOtherLetters stores to.
constexpr int kMediaSizeCombo = 1004;
constexpr int kColorCombo = 1005;
constexpr int kQualityCombo = 1006;
constexpr int kFusingCombo = 1007;
constexpr int kAdvanceCombo = 1008;
constexpr int kCutCombo = 1009;
constexpr int kRotationCombo = 1010;
constexpr int kIntentCombo = 1011;
// Again 29 above the combos: 1005 and 1034, 1008 and 1037, 1011 and 1040.
constexpr int kColorLabel = 1034;
constexpr int kAdvanceLabel = 1037;
constexpr int kIntentLabel = 1040;
// Nine check rows run from 1012 to 1020. The one at 1014, m_nCheck[2], is manual feed; it has no
// constant because no case ticks it.
constexpr int kCompressCheck = 1012;
constexpr int kFastPreviewCheck = 1013;
constexpr int kPrintPreviewCheck = 1015;
constexpr int kMirrorCheck = 1016;
constexpr int kCenterCheck = 1017;
constexpr int kNoMarginsCheck = 1018;
constexpr int kSmoothingCheck = 1019;
constexpr int kColorStripCheck = 1020;

// PostScript of "None", the first built-in profile of the "Vantor Iver" family.
constexpr int kFirstProfilePostScript = 13200;

// The dictionary entries of the defaults, between 32000 and 32001.
std::vector<Frag> Entries(const char* fusing, const char* advance, const char* cut, const char* rotation,
                          const char* mirror, int printMode = 18060) {
  // The print mode and the fusing share one entry: the quality chooses the fragment, 18060 or
  // 18061, and the fusing is the value put into it.
  std::vector<Frag> entries{{32000}, {21000, "false"}, {printMode, fusing}};
  // A null advance leaves out the whole entry, as hot fusing requires. Entries("2", nullptr, "4",
  // "0", "false") therefore has seven fragments, where a call with an advance text has eight.
  if (advance) entries.push_back({20021, advance});
  // The order is part of the expectation, since the fragments are compared as one text; 32001
  // closes the dictionary and must stay last.
  entries.insert(entries.end(), {{20022, cut}, {20023, rotation}, {20024, mirror}, {32001}});
  return entries;
}

// The defaults' dictionary followed by `rest`.
std::vector<Frag> Defaults(std::vector<Frag> rest) {
  // In order: cold fusing, never advance, cut after each page, no rotation, no mirroring. A change
  // to the model's defaults has to be made here too.
  std::vector<Frag> all = Entries("1", "0", "4", "0", "false");
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

// Takes the head by value, so the rest can be appended to a copy and the caller's list stays as it
// was.
std::vector<Frag> Then(std::vector<Frag> head, const std::vector<Frag>& rest) {
  head.insert(head.end(), rest.begin(), rest.end());
  return head;
}

// What follows the dictionary when nothing is ticked: print preview off, smoothing off and the
// closing fragment.
const std::vector<Frag> kDefaultTail{{20020, "false"}, {20017}, {32002}};

class IverTest : public test::CustomModelTest {};

// Works like the rows of any parameterized suite here: the name becomes the test's suffix and must
// be unique, and the changes are applied in order after the stored texts.
struct SetupCase {
  const char* name;
  int16_t imageMode;
  Stored stored;
  std::vector<Change> changes;
  bool profile;  // the PostScript of the first colour correction comes first
  std::vector<Frag> fragments;
};
// Lets a failure show the case's name in place of raw bytes.
void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class IverSetupTest : public IverTest, public testing::WithParamInterface<SetupCase> {};

// Mode, model, display and build follow in that order, because the changes act on rows that have
// to be on display first.
TEST_P(IverSetupTest, EmitsTheFragmentsOfTheChoices) {
  const SetupCase& c = GetParam();
  SetImageMode(c.imageMode);
  CVantorIver model(&dialog_);
  Show(model, c.stored, c.changes);
  model.BuildPageSetup();
  // The model has no fixed default profile, so the expected PostScript is that of the first entry
  // in the list, which the display stores as the choice.
  const std::string profile = c.profile ? LoadString(kFirstProfilePostScript) : std::string();
  EXPECT_EQ(model.GetPageSetup(), profile + test::ExpectedSetup(c.fragments));
}

using namespace imagemode;

// The values follow from the rows. Fusing is 0 for "None", 1 for "Cold" and 2 for "Hot"; advance
// and cut are 0 for "Never", 2 for each job and 4 for each page; rotation counts quarter turns, so
// 270 degrees is 3. Centring adds 20026 after 32001, while preview only turns the value of 20020
// to "true". In CutInOtherLetters the text "never" matches nothing, so 20022 is missing and ten
// fragments remain of the usual eleven; no other value is put in its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, IverSetupTest,
    testing::Values(
        // Defaults: standard print mode with cold fusing, never advance, cut after each page.
        SetupCase{"DefaultsRgb", kRgb, {}, {}, true, Defaults(kDefaultTail)},
        SetupCase{"DefaultsCmyk", kCmyk, {}, {}, true, Defaults(kDefaultTail)},
        SetupCase{"DefaultsGrayscale", kGrayscale, {}, {}, true, Defaults(kDefaultTail)},
        SetupCase{"DefaultsLab", kLab, {}, {Tick(kColorStripCheck, 1)}, false, Defaults(kDefaultTail)},
        // Hot fusing has no advance-media entry; no fusing keeps it.
        SetupCase{"HotFusing", kRgb, {}, {Pick(kFusingCombo, "Hot")}, true,
                  Then(Entries("2", nullptr, "4", "0", "false"), kDefaultTail)},
        SetupCase{"NoFusing", kRgb, {}, {Pick(kFusingCombo, "None"), Pick(kAdvanceCombo, "After Each Job")},
                  true, Then(Entries("0", "2", "4", "0", "false"), kDefaultTail)},
        SetupCase{"EnhancedMode", kRgb, {}, {Pick(kQualityCombo, "Enhanced")}, true,
                  Then(Entries("1", "0", "4", "0", "false", 18061), kDefaultTail)},
        SetupCase{"AdvanceCutRotation", kRgb, {},
                  {Pick(kAdvanceCombo, "After Each Page"), Pick(kCutCombo, "Never"),
                   Pick(kRotationCombo, "270 deg, long side first")},
                  true, Then(Entries("1", "4", "0", "3", "false"), kDefaultTail)},
        SetupCase{"CutAfterEachJobRotated90", kRgb, {},
                  {Pick(kCutCombo, "After Each Job"), Pick(kRotationCombo, "90 deg, long side first")}, true,
                  Then(Entries("1", "0", "2", "1", "false"), kDefaultTail)},
        SetupCase{"Rotated180", kRgb, {}, {Pick(kRotationCombo, "180 deg, short side first")}, true,
                  Then(Entries("1", "0", "4", "2", "false"), kDefaultTail)},
        // Check boxes: mirror inside the dictionary, centring and preview after it, then the
        // smoothing and the strip; "No Margins" changes nothing.
        SetupCase{"EveryCheck", kRgb, {},
                  {Tick(kMirrorCheck, 1), Tick(kCenterCheck, 1), Tick(kPrintPreviewCheck, 1),
                   Tick(kSmoothingCheck, 1), Tick(kColorStripCheck, 1), Tick(kNoMarginsCheck, 1),
                   Tick(kFastPreviewCheck, 1), Tick(kCompressCheck, 0)},
                  true,
                  Then(Entries("1", "0", "4", "0", "true"),
                       {{20026}, {20020, "true"}, {20027}, {19100}, {32002}})},
        // "Calibrated RGB": no profile, no strip, the intent is sent.
        SetupCase{"CalibratedRgbWithIntent", kRgb, {},
                  {Tick(kColorStripCheck, 1), Pick(kColorCombo, "Calibrated RGB"),
                   Pick(kIntentCombo, "Absolute Colorimetric")},
                  false, Defaults({{20020, "false"}, {20017}, {20100}, {32002}})},
        SetupCase{"CalibratedRgbPrintersDefaultAsListed", kRgb, {},
                  {Pick(kColorCombo, "Calibrated RGB"), Pick(kIntentCombo, "Use printer's default")}, false,
                  Defaults(kDefaultTail)},
        SetupCase{"CalibratedRgbPrintersDefaultAsDefaulted", kRgb, {}, {Pick(kColorCombo, "Calibrated RGB")},
                  false, Defaults(kDefaultTail)},
        SetupCase{"LabWithIntent", kLab, {}, {Pick(kIntentCombo, "Relative Colorimetric")}, false,
                  Defaults({{20020, "false"}, {20017}, {20101}, {32002}})},
        // A stored row text in other letters matches no entry and its step emits nothing.
        SetupCase{"CutInOtherLetters", kRgb, {{5, "never"}}, {}, true,
                  {{32000}, {21000, "false"}, {18060, "1"}, {20021, "0"}, {20023, "0"}, {20024, "false"},
                   {32001}, {20020, "false"}, {20017}, {32002}}}),
    [](const testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

TEST_F(IverTest, ManualFeedIsAlwaysFalse) {
  CVantorIver model(&dialog_);
  // The value must be gone both from the field and from the setup, even though no control in these
  // cases can set it.
  model.m_nCheck[2] = 1;  // as a settings file may hold it
  model.InitDialogOptions();
  model.BuildPageSetup();
  EXPECT_EQ(model.m_nCheck[2], 0);
  EXPECT_NE(model.GetPageSetup().find(test::ExpectedSetup({{21000, "false"}})), std::string::npos);
}

// --- Controls -----------------------------------------------------------------------------------

struct ControlsCase {
  const char* name;
  int16_t imageMode;
  std::vector<Change> changes;
  bool intentShown;
  bool stripEnabled;
  bool colorEnabled;
  // Covers the advance combo and its label. Only hot fusing disables them, in step with the
  // missing 20021 entry in the page setup.
  bool advanceEnabled;
  bool stripOn;  // IsColorStripOn
};
void PrintTo(const ControlsCase& c, std::ostream* os) { *os << c.name; }

class IverControlsTest : public IverTest, public testing::WithParamInterface<ControlsCase> {};

// Checks two dependencies side by side, so that a case changing one also shows that the other was
// left alone.
TEST_P(IverControlsTest, FollowsColourCorrectionAndFusing) {
  const ControlsCase& c = GetParam();
  SetImageMode(c.imageMode);
  CVantorIver model(&dialog_);
  Show(model, {}, c.changes);
  EXPECT_EQ(dialog_.Visible(kIntentCombo), c.intentShown);
  EXPECT_EQ(dialog_.Visible(kIntentLabel), c.intentShown);
  EXPECT_EQ(dialog_.Enabled(kColorStripCheck), c.stripEnabled);
  EXPECT_EQ(dialog_.Enabled(kColorCombo), c.colorEnabled);
  EXPECT_EQ(dialog_.Enabled(kColorLabel), c.colorEnabled);
  EXPECT_EQ(dialog_.Enabled(kAdvanceCombo), c.advanceEnabled);
  EXPECT_EQ(dialog_.Enabled(kAdvanceLabel), c.advanceEnabled);
  EXPECT_EQ(model.IsColorStripOn(), c.stripOn);
}

// CalibratedRgb and Lab both reveal the intent and disable the strip, but only Lab disables the
// colour correction itself, as the user must be able to leave "Calibrated RGB" again. HotThenNone
// moves off hot fusing and expects the advance row back, so it must be enabled again and not just
// disabled once.
INSTANTIATE_TEST_SUITE_P(
    Cases, IverControlsTest,
    testing::Values(
        ControlsCase{"DefaultsRgb", kRgb, {}, false, true, true, true, false},
        ControlsCase{"StripOnCmyk", kCmyk, {Tick(kColorStripCheck, 1)}, false, true, true, true, true},
        ControlsCase{"CalibratedRgb", kRgb, {Tick(kColorStripCheck, 1), Pick(kColorCombo, "Calibrated RGB")},
                     true, false, true, true, false},
        ControlsCase{"Lab", kLab, {Tick(kColorStripCheck, 1)}, true, false, false, true, false},
        ControlsCase{"HotFusing", kRgb, {Pick(kFusingCombo, "Hot")}, false, true, true, false, false},
        ControlsCase{"HotThenNone", kRgb, {Pick(kFusingCombo, "Hot"), Pick(kFusingCombo, "None")}, false, true,
                     true, true, false}),
    [](const testing::TestParamInfo<ControlsCase>& info) { return std::string(info.param.name); });

TEST_F(IverTest, ShowsItsRowsWithDefaults) {
  CVantorIver model(&dialog_);
  model.InitDialogOptions();
  EXPECT_EQ(dialog_.Selected(kMediaSizeCombo), "ANSI B");
  // The size of the list guards the table of sheets against lost or doubled entries.
  EXPECT_EQ(dialog_.Items(kMediaSizeCombo).size(), 21u);
  // No fixed colour correction: the list's first entry is taken and stored.
  ASSERT_FALSE(dialog_.Items(kColorCombo).empty());
  // Calling front() on an empty list is undefined, so the ASSERT above ends the test before this
  // line can run.
  EXPECT_EQ(model.m_strChoice[1], dialog_.Items(kColorCombo).front());
  EXPECT_EQ(dialog_.Selected(kFusingCombo), "Cold");
  EXPECT_EQ(dialog_.Selected(kAdvanceCombo), "Never");
  EXPECT_EQ(dialog_.Selected(kCutCombo), "After Each Page");
  EXPECT_EQ(dialog_.Selected(kRotationCombo), "None, short side first");
  // The list's spelling; the two CalibratedRgbPrintersDefault cases check that this text and the
  // stored default both send no intent.
  EXPECT_EQ(dialog_.Selected(kIntentCombo), "Use printer's default");
  EXPECT_TRUE(dialog_.Visible(kColorStripCheck));  // all nine check rows
  EXPECT_EQ(model.GetResolution(), (CSize{300, 300}));
  EXPECT_EQ(model.GetReferencePaperSize(), (CSize{2592, 3456}));  // Arch E
  EXPECT_EQ(model.GetDisplayName(), "Vantor Iver");
}

// Covers two settings that are easily confused: the prolog flag comes from compression, while
// AdjustPrologFields sets field 'N' from smoothing.
TEST_F(IverTest, PrologFlagIsCompressionAndFieldFollowsSmoothing) {
  CVantorIver model(&dialog_);
  model.InitDialogOptions();
  struct Case {
    int compress, smoothing;
  };
  // The first two cases give the settings opposite values, so a model that read the wrong check
  // box would fail; the third has both on.
  for (const Case c : {Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
    model.m_nCheck[0] = c.compress;
    // Smoothing is m_nCheck[7] in this model, 1019 less 1012, not m_nCheck[4] as in Estra.
    model.m_nCheck[7] = c.smoothing;
    EXPECT_EQ(model.IsPrologFlagOn(), c.compress != 0);
    PrologFieldTable fields;
    // Starts the field with the compression value, which AdjustPrologFields has to overwrite: in
    // the case {1, 0} it goes from "true" to "false", and in {0, 1} the other way.
    fields['N'] = c.compress ? "true" : "false";
    model.AdjustPrologFields(fields);
    EXPECT_EQ(fields['N'], c.smoothing ? "true" : "false");
  }
}

}  // namespace
}  // namespace vantor
