// Vantor Kelto: the page setup it assembles for the user's choices and the image mode (the
// custom sheet from the multi-purpose tray, face-up-only media), and the controls it shows or
// disables.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/Resources.h"
#include "postscript/ImageModes.h"
#include "printers/models/KeltoModel.h"
#include "tests/models/ModelFixtureB.h"

namespace vantor {
namespace {

using test::Change;
using test::Frag;
using test::Pick;
using test::Stored;
using test::Tick;

// The choice rows run from 1004 to 1008, and an id less 1004 is the index used in a case's stored
// texts: {2, "tray 2"} is the media row 1006 and {4, "Perceptual"} the intent row 1008.
constexpr int kMediaSizeCombo = 1004;
constexpr int kColorCombo = 1005;
constexpr int kMediaCombo = 1006;
constexpr int kQualityCombo = 1007;
constexpr int kIntentCombo = 1008;
constexpr int kColorLabel = 1034;
constexpr int kIntentLabel = 1037;
constexpr int kCompressCheck = 1012;
constexpr int kFastPreviewCheck = 1013;
constexpr int kFaceUpCheck = 1014;
constexpr int kCheckPrintCheck = 1015;
constexpr int kSmoothingCheck = 1016;

// PostScript of the built-in "Automatic" profile of the "Vantor Kelto" family.
constexpr int kAutomaticPostScript = 57563;

// The opening for a standard sheet: the page-device dictionary with the media entry.
std::vector<Frag> Standard(int media, std::vector<Frag> rest) {
  // The quality entry is not added here, so `rest` has to begin with it. Standard(77706,
  // StandardQuality(kFaceDownTail)) gives 32000, 77706, 77728, 77720, 32001, 77725, 32002.
  std::vector<Frag> all{{32000}, {media}};
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}
// The opening for a custom sheet: the multi-purpose tray by a call of its own, then the page
// size with its policy.
std::vector<Frag> Custom(std::vector<Frag> rest) {
  // 32001 ends a dictionary, and it occurs twice in a custom setup: here after the tray entry
  // 77709, and again in the tail after the entries that follow the page size 77801. The 32000
  // between them opens the second dictionary. As with the standard opening, `rest` must start with
  // the quality entry.
  std::vector<Frag> all{{77802}, {77709}, {32001}, {32000}, {77801}};
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

// The quality entry followed by `rest`.
std::vector<Frag> Quality(int quality, const std::vector<Frag>& rest) {
  // The inner braces build one Frag from the number, so the vector starts with a single element
  // and the number can't be taken for a vector size.
  std::vector<Frag> all{{quality}};
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}
std::vector<Frag> StandardQuality(const std::vector<Frag>& rest) { return Quality(77728, rest); }
// A standard sheet whose media text matches no entry: the dictionary without a media entry.
std::vector<Frag> StandardWithoutMedia(const std::vector<Frag>& rest) {
  // Unlike Standard, this helper adds the standard quality entry itself, so callers pass the bare
  // tail. Wrapping the tail in StandardQuality as well would expect 77728 twice.
  std::vector<Frag> all{{32000}};
  const std::vector<Frag> tail = StandardQuality(rest);
  all.insert(all.end(), tail.begin(), tail.end());
  return all;
}

// The common base of the two parameterized suites below and of the plain TEST_F case. The dialog_
// member they all use is inherited through it.
class KeltoTest : public test::CustomModelTest {};

struct SetupCase {
  const char* name;
  int16_t imageMode;
  // Texts given by choice index instead of by control. They serve where a pick would not do: for a
  // text that is no list entry, such as "tray 2", or for a row that is hidden, such as the intent
  // of an RGB image.
  Stored stored;
  // The order counts where one change prepares the next: the cases pick "Calibrated RGB" before
  // the intent, because that pick is what brings up the intent row for an RGB image.
  std::vector<Change> changes;
  // False in the cases with "Calibrated RGB" or a Lab image, true in the others.
  bool profile;  // the PostScript of "Automatic" comes first
  std::vector<Frag> fragments;
};
// GoogleTest finds this overload through the namespace of its argument, so it must stay in the
// same namespace as the struct. Failure messages then show the case name instead of the raw bytes
// of the object.
void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class KeltoSetupTest : public KeltoTest, public testing::WithParamInterface<SetupCase> {};

TEST_P(KeltoSetupTest, EmitsTheFragmentsOfTheChoices) {
  const SetupCase& c = GetParam();
  // The mode is set before the model is built and shown, since it decides which rows are offered
  // as well as what is sent.
  SetImageMode(c.imageMode);
  CVantorKelto model(&dialog_);
  Show(model, c.stored, c.changes);
  model.BuildPageSetup();
  // The expected profile text is loaded from the resource, not copied into the test. The check is
  // thus that the right resource comes first, and editing its PostScript does not break the cases.
  // Without a profile the prefix is empty and the setup must begin with the first fragment.
  const std::string profile = c.profile ? LoadString(kAutomaticPostScript) : std::string();
  EXPECT_EQ(model.GetPageSetup(), profile + test::ExpectedSetup(c.fragments));
}

using namespace imagemode;

// The tail holds the output side, the end of the dictionary, smoothing off and the closing
// fragment. Check print (77723) belongs before 32001 and an intent before 32002, both in the
// middle of the tail, so cases that have one of them spell out the whole list.
const std::vector<Frag> kFaceDownTail{{77720}, {32001}, {77725}, {32002}};
const std::vector<Frag> kFaceUpTail{{77719}, {32001}, {77725}, {32002}};

// Texts that match no entry are treated differently by row, and matching heeds upper and lower
// case. "tray 2" leaves the media entry out, "STANDARD" becomes the "Photo" quality 77730, and
// "perceptual" sends no intent. The media numbers don't follow the tray numbers throughout: "Tray
// 1" is 77708, but 77709 is the multi-purpose tray and "Tray 2" is 77710.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeltoSetupTest,
    testing::Values(
        // Defaults: paper class, standard quality, face down, smoothing off.
        SetupCase{"DefaultsRgb", kRgb, {}, {}, true, Standard(77706, StandardQuality(kFaceDownTail))},
        SetupCase{"DefaultsCmyk", kCmyk, {}, {}, true, Standard(77706, StandardQuality(kFaceDownTail))},
        SetupCase{"DefaultsGrayscale", kGrayscale, {}, {}, true, Standard(77706, StandardQuality(kFaceDownTail))},
        SetupCase{"DefaultsLab", kLab, {}, {}, false, Standard(77706, StandardQuality(kFaceDownTail))},
        // Trays and classes.
        SetupCase{"Transparency", kRgb, {}, {Pick(kMediaCombo, "Transparency")}, true,
                  Standard(77707, StandardQuality(kFaceDownTail))},
        SetupCase{"Tray1", kRgb, {}, {Pick(kMediaCombo, "Tray 1")}, true, Standard(77708, StandardQuality(kFaceDownTail))},
        SetupCase{"Tray2", kRgb, {}, {Pick(kMediaCombo, "Tray 2")}, true, Standard(77710, StandardQuality(kFaceDownTail))},
        SetupCase{"Tray3", kRgb, {}, {Pick(kMediaCombo, "Tray 3")}, true, Standard(77711, StandardQuality(kFaceDownTail))},
        SetupCase{"Tray4", kRgb, {}, {Pick(kMediaCombo, "Tray 4")}, true, Standard(77712, StandardQuality(kFaceDownTail))},
        SetupCase{"MultiPurposeTray", kRgb, {}, {Pick(kMediaCombo, "Multi-Purpose Tray")}, true,
                  Standard(77709, StandardQuality(kFaceDownTail))},
        SetupCase{"MediaInOtherLettersEmitsNoMedia", kRgb, {{2, "tray 2"}}, {}, true,
                  StandardWithoutMedia(kFaceDownTail)},
        // Qualities; a text that is no entry is "Photo".
        SetupCase{"StandardMonochrome", kRgb, {}, {Pick(kQualityCombo, "Standard Monochrome")}, true,
                  Standard(77706, Quality(77726, kFaceDownTail))},
        SetupCase{"PhotoMonochrome", kRgb, {}, {Pick(kQualityCombo, "Photo Monochrome")}, true,
                  Standard(77706, Quality(77727, kFaceDownTail))},
        SetupCase{"Enhanced", kRgb, {}, {Pick(kQualityCombo, "Enhanced")}, true,
                  Standard(77706, Quality(77729, kFaceDownTail))},
        SetupCase{"Photo", kRgb, {}, {Pick(kQualityCombo, "Photo")}, true,
                  Standard(77706, Quality(77730, kFaceDownTail))},
        SetupCase{"QualityInOtherLettersIsPhoto", kRgb, {{3, "STANDARD"}}, {}, true,
                  Standard(77706, Quality(77730, kFaceDownTail))},
        // Face up: the check box on a standard sheet; always for envelopes, A5 and Custom.
        SetupCase{"FaceUpTicked", kRgb, {}, {Tick(kFaceUpCheck, 1)}, true, Standard(77706, StandardQuality(kFaceUpTail))},
        SetupCase{"EnvelopeFaceUp", kRgb, {}, {Pick(kMediaSizeCombo, "#10 Envelope")}, true,
                  Standard(77706, StandardQuality(kFaceUpTail))},
        SetupCase{"KakugataFaceUp", kRgb, {}, {Pick(kMediaSizeCombo, "Kakugata 2 Envelope")}, true,
                  Standard(77706, StandardQuality(kFaceUpTail))},
        SetupCase{"A5FaceUp", kRgb, {}, {Pick(kMediaSizeCombo, "A5")}, true, Standard(77706, StandardQuality(kFaceUpTail))},
        SetupCase{"HagakiFollowsTheCheckBox", kRgb, {}, {Pick(kMediaSizeCombo, "Hagaki")}, true,
                  Standard(77706, StandardQuality(kFaceDownTail))},
        // Custom: the multi-purpose tray whatever row 2 says, and face up.
        SetupCase{"Custom", kRgb, {}, {Pick(kMediaCombo, "Tray 3"), Pick(kMediaSizeCombo, "Custom")}, true,
                  Custom(StandardQuality(kFaceUpTail))},
        SetupCase{"CustomWithCheckPrintAndIntent", kRgb, {},
                  {Pick(kMediaSizeCombo, "Custom"), Tick(kCheckPrintCheck, 1), Pick(kColorCombo, "Calibrated RGB"),
                   Pick(kIntentCombo, "Saturation")},
                  false, Custom({{77728}, {77719}, {77723}, {32001}, {77725}, {20102}, {32002}})},
        // Check print inside the dictionary, smoothing after it.
        SetupCase{"CheckPrintAndSmoothing", kRgb, {},
                  {Tick(kCheckPrintCheck, 1), Tick(kSmoothingCheck, 1), Tick(kFastPreviewCheck, 1),
                   Tick(kCompressCheck, 0)},
                  true, Standard(77706, {{77728}, {77720}, {77723}, {32001}, {77724}, {32002}})},
        // Rendering intents: only with "Calibrated RGB" or Lab; "Use printer's default" sends nothing.
        SetupCase{"CalibratedRgbPerceptual", kRgb, {},
                  {Pick(kColorCombo, "Calibrated RGB"), Pick(kIntentCombo, "Perceptual")}, false,
                  Standard(77706, {{77728}, {77720}, {32001}, {77725}, {20103}, {32002}})},
        SetupCase{"CalibratedRgbPrintersDefault", kRgb, {},
                  {Pick(kColorCombo, "Calibrated RGB"), Pick(kIntentCombo, "Use printer's default")}, false,
                  Standard(77706, StandardQuality(kFaceDownTail))},
        SetupCase{"LabUnknownIntent", kLab, {{4, "perceptual"}}, {}, false, Standard(77706, StandardQuality(kFaceDownTail))},
        SetupCase{"LabAbsolute", kLab, {}, {Pick(kIntentCombo, "Absolute Colorimetric")}, false,
                  Standard(77706, {{77728}, {77720}, {32001}, {77725}, {20100}, {32002}})},
        SetupCase{"IntentNeedsCalibratedRgb", kRgb, {{4, "Perceptual"}}, {}, true,
                  Standard(77706, StandardQuality(kFaceDownTail))}),
    [](const testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

// --- Controls -----------------------------------------------------------------------------------

struct ControlsCase {
  const char* name;
  int16_t imageMode;
  std::vector<Change> changes;
  // Expected of the intent combo and its label alike: true for "Calibrated RGB" and for a Lab
  // image, the two situations in which an intent can be sent.
  bool intentShown;
  // False for the Lab image alone, where no profile is sent and the colour choice would have no
  // effect.
  bool colorEnabled;
  // False for the sheets that come out face up whatever the box says, so the user can't set a
  // value that would be ignored.
  bool faceUpEnabled;
};
void PrintTo(const ControlsCase& c, std::ostream* os) { *os << c.name; }

class KeltoControlsTest : public KeltoTest, public testing::WithParamInterface<ControlsCase> {};

TEST_P(KeltoControlsTest, FollowsColourCorrectionAndMedia) {
  const ControlsCase& c = GetParam();
  SetImageMode(c.imageMode);
  CVantorKelto model(&dialog_);
  // No stored texts are given, so what is checked comes from the defaults, the image mode and the
  // listed changes.
  Show(model, {}, c.changes);
  EXPECT_EQ(dialog_.Visible(kIntentCombo), c.intentShown);
  // The label is checked apart from its combo, because a row that switches just one of the two
  // would leave a stray caption or an unnamed list.
  EXPECT_EQ(dialog_.Visible(kIntentLabel), c.intentShown);
  EXPECT_EQ(dialog_.Enabled(kColorCombo), c.colorEnabled);
  EXPECT_EQ(dialog_.Enabled(kColorLabel), c.colorEnabled);
  EXPECT_EQ(dialog_.Enabled(kFaceUpCheck), c.faceUpEnabled);
  // Expected in every case, whatever the image mode, colour choice or sheet.
  EXPECT_FALSE(model.IsColorStripOn());
}

// "EnvelopeThenTabloid" is the case for the way back: the envelope disables the face-up box and
// "Tabloid Plus" must enable it again. The others change one row at most and would not notice a
// box that stays disabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeltoControlsTest,
    testing::Values(
        ControlsCase{"DefaultsRgb", kRgb, {}, false, true, true},
        ControlsCase{"CalibratedRgb", kRgb, {Pick(kColorCombo, "Calibrated RGB")}, true, true, true},
        ControlsCase{"Lab", kLab, {}, true, false, true},
        ControlsCase{"A5", kRgb, {Pick(kMediaSizeCombo, "A5")}, false, true, false},
        ControlsCase{"C4Envelope", kRgb, {Pick(kMediaSizeCombo, "C4 Envelope")}, false, true, false},
        ControlsCase{"Custom", kRgb, {Pick(kMediaSizeCombo, "Custom")}, false, true, false},
        ControlsCase{"EnvelopeThenTabloid", kRgb,
                     {Pick(kMediaSizeCombo, "DL Envelope"), Pick(kMediaSizeCombo, "Tabloid Plus")}, false, true,
                     true}),
    [](const testing::TestParamInfo<ControlsCase>& info) { return std::string(info.param.name); });

TEST_F(KeltoTest, ShowsItsRowsWithDefaults) {
  CVantorKelto model(&dialog_);
  model.InitDialogOptions();
  EXPECT_EQ(dialog_.Selected(kMediaSizeCombo), "Letter");
  // Just the number of sheets is fixed here, so adding or removing one means changing this count,
  // while a renamed sheet shows up in the cases that pick it by name.
  EXPECT_EQ(dialog_.Items(kMediaSizeCombo).size(), 20u);
  EXPECT_EQ(dialog_.Selected(kColorCombo), "Automatic");
  // The position of each entry counts too: the multi-purpose tray is listed last although its
  // fragment number lies between those of "Tray 1" and "Tray 2".
  EXPECT_EQ(dialog_.Items(kMediaCombo), (std::vector<std::string>{"Paper", "Transparency", "Tray 1", "Tray 2",
                                                                  "Tray 3", "Tray 4", "Multi-Purpose Tray"}));
  EXPECT_EQ(dialog_.Selected(kQualityCombo), "Standard");
  // The combo has its selection even while the row is hidden, so it is ready when "Calibrated RGB"
  // brings the row up.
  EXPECT_EQ(dialog_.Selected(kIntentCombo), "Use printer's default");
  EXPECT_TRUE(dialog_.Visible(kSmoothingCheck));
  // The check rows use the ids 1012 to 1016, which makes 1017 the first one that must stay hidden.
  EXPECT_FALSE(dialog_.Visible(1017));  // five check rows
  EXPECT_EQ(model.GetResolution(), (CSize{600, 600}));
  // At 72 points to the inch this is 936 / 72 = 13 by 1368 / 72 = 19 inches. It is not the size of
  // the selected sheet, which is "Letter" at this point.
  EXPECT_EQ(model.GetReferencePaperSize(), (CSize{936, 1368}));  // Tabloid Plus
  EXPECT_EQ(model.GetDisplayName(), "Vantor Kelto");
}

}  // namespace
}  // namespace vantor
