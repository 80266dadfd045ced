// Vantor Lumo: the rows it shows, how the "Media:" list and the "Manual Feed" check box follow
// the envelopes, and the page setup it assembles for the user's choices and the image mode.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "framework/Resources.h"
#include "postscript/ImageModes.h"
#include "printers/models/LumoModel.h"
#include "tests/models/LumoTalmerFixture.h"
#include "tests/models/LumoTalmerJob.h"

namespace vantor {
namespace {

using test::Change;
using test::Pick;
using test::Tick;

// Controls of the Lumo's rows.
constexpr int kMediaSizeCombo = 1004;
// Ids follow the rows. Combo 1004 + row shows m_strChoice[row], label 1033 + row names it, and
// check box 1012 + row shows m_nCheck[row]. So combo 1006 belongs to choice 2 and check box 1014
// to check 2, which is why the tests below mix control ids with bare indices.
constexpr int kColorCombo = 1005;
constexpr int kMediaCombo = 1006;
constexpr int kQualityCombo = 1007;
constexpr int kIntentCombo = 1008;
constexpr int kColorLabel = 1034;
constexpr int kIntentLabel = 1037;
constexpr int kCompressCheck = 1012;
constexpr int kFastPreviewCheck = 1013;
constexpr int kManualFeedCheck = 1014;
constexpr int kCheckPrintCheck = 1015;
constexpr int kSmoothingCheck = 1016;

// PostScript of the built-in "Automatic" profile of the "Vantor Lumo" family.
constexpr int kAutomaticPostScript = 57588;

// Contents of the "Media:" combo while manual feed is off: two media classes, then the three
// trays. The tests compare whole vectors, so the order counts as well as the entries.
const std::vector<std::string> kTrayList = {"Paper", "Transparency", "Upper Tray", "Middle Tray",
                                            "Lower Tray"};
// Contents while manual feed is on. The trays drop out, so a stored tray has no entry here and the
// combo shows "Paper" instead.
const std::vector<std::string> kManualList = {"Paper", "Transparency"};

using Stored = std::vector<std::pair<int, std::string>>;  // row -> text from the settings file

// Common base of the Lumo tests. It holds the profile database open for the length of a test,
// because the colour-correction row and the first part of the page setup both come from it.
class LumoTest : public test::LumoTalmerTest {
 protected:
  void SetUp() override {
    test::LumoTalmerTest::SetUp();
    // This has to follow the base SetUp, which points VANTORPRINT_SYSTEM_DIR at the private
    // folder. Opened earlier, the database would not be tied to that folder. OpenDatabase also
    // sets opened_, which makes TearDown release it again.
    OpenDatabase();
  }
  // The model shown in the dialog with `stored` choices, then changed by the user.
  void Show(CVantorLumo& model, const Stored& stored, const std::vector<Change>& changes) {
    // Stored texts go straight into the choices before InitDialogOptions, without passing through
    // a combo. That allows values a user could not pick, such as "lower tray", or a tray together
    // with an envelope.
    for (const auto& [row, text] : stored) model.m_strChoice[row] = text;
    model.InitDialogOptions();
    // Changes run in order, each one seeing the lists left by the one before, so a tray must be
    // picked before an envelope removes it. ApplyAll stops at the first entry a combo does not
    // offer, and the test has then already failed.
    ApplyAll(model, changes);
  }
};

// --- Page setup -------------------------------------------------------------------------------

struct SetupCase {
  const char* name;
  int16_t imageMode;
  Stored stored;
  std::vector<Change> changes;
  bool profile;  // the PostScript of "Automatic" comes first
  // Resource ids in the order the model must emit them. The comparison covers the whole text, so a
  // missing, additional or misplaced fragment fails the case.
  std::vector<int> fragments;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class LumoSetupTest : public LumoTest, public testing::WithParamInterface<SetupCase> {};

// Plays one case through the dialog, builds the setup and compares it with text put together from
// the same resources. The test therefore pins which fragments are sent and in what order, not the
// wording inside them.
TEST_P(LumoSetupTest, EmitsTheFragmentsOfTheChoices) {
  const SetupCase& c = GetParam();
  // The mode must be in place before Show, since InitDialogOptions already depends on it: a Lab
  // image shows the intent row and disables colour correction without any user action.
  SetImageMode(c.imageMode);
  CVantorLumo model(&dialog_);
  Show(model, c.stored, c.changes);
  model.BuildPageSetup();
  const std::string profile = c.profile ? LoadString(kAutomaticPostScript) : std::string();
  if (c.profile) {
    // Guards the comparison below: if the resource loaded as an empty text, the profile would
    // vanish from the expected setup and the case would no longer prove that it is sent.
    ASSERT_NE(profile.find("/ColorTransform /Automatic"), std::string::npos) << profile;
  }
  EXPECT_EQ(model.GetPageSetup(), profile + test::FragmentTexts(c.fragments));
}

using namespace imagemode;

// Read a list by position: 32000, the media, the quality, 77723 if "Check Print" is ticked, 32001,
// smoothing (77725 off, 77724 on), an intent if one is sent, then 32002. The media fragment
// depends on the feed: "Paper" is 77737 normally and 77739 by hand, "Transparency" 77738 and
// 77740. In StoredUpperTrayWithEnvelope the envelope turns manual feed on, where a tray has no
// meaning, so the paper fragment 77739 is sent although choice 2 still says "Upper Tray".
INSTANTIATE_TEST_SUITE_P(
    Cases, LumoSetupTest,
    testing::Values(
        // Defaults: paper class from any tray, standard quality, smoothing off.
        SetupCase{"DefaultsRgb", kRgb, {}, {}, true, {32000, 77737, 77732, 32001, 77725, 32002}},
        SetupCase{"DefaultsCmyk", kCmyk, {}, {}, true, {32000, 77737, 77732, 32001, 77725, 32002}},
        SetupCase{"DefaultsGrayscale", kGrayscale, {}, {}, true,
                  {32000, 77737, 77732, 32001, 77725, 32002}},
        // Lab: no colour correction; the default intent ("Use Printer's Default") sends nothing.
        SetupCase{"DefaultsLab", kLab, {}, {}, false, {32000, 77737, 77732, 32001, 77725, 32002}},
        SetupCase{"LabWithIntent", kLab, {}, {Pick(kIntentCombo, "Perceptual")}, false,
                  {32000, 77737, 77732, 32001, 77725, 20103, 32002}},
        SetupCase{"CalibratedRgbWithIntent", kRgb, {},
                  {Pick(kColorCombo, "Calibrated RGB"), Pick(kIntentCombo, "Absolute Colorimetric")},
                  false, {32000, 77737, 77732, 32001, 77725, 20100, 32002}},
        SetupCase{"CalibratedRgbRelative", kRgb, {},
                  {Pick(kColorCombo, "Calibrated RGB"), Pick(kIntentCombo, "Relative Colorimetric")},
                  false, {32000, 77737, 77732, 32001, 77725, 20101, 32002}},
        SetupCase{"CalibratedRgbSaturation", kRgb, {},
                  {Pick(kColorCombo, "Calibrated RGB"), Pick(kIntentCombo, "Saturation")}, false,
                  {32000, 77737, 77732, 32001, 77725, 20102, 32002}},
        SetupCase{"CalibratedRgbPrintersDefault", kRgb, {},
                  {Pick(kColorCombo, "Calibrated RGB"), Pick(kIntentCombo, "Use printer's default")},
                  false, {32000, 77737, 77732, 32001, 77725, 32002}},
        // A stored intent without "Calibrated RGB" or a Lab image is not sent.
        SetupCase{"IntentNeedsCalibratedRgb", kRgb, {{4, "Perceptual"}}, {}, true,
                  {32000, 77737, 77732, 32001, 77725, 32002}},
        // Trays and classes.
        SetupCase{"UpperTray", kRgb, {}, {Pick(kMediaCombo, "Upper Tray")}, true,
                  {32000, 77734, 77732, 32001, 77725, 32002}},
        SetupCase{"MiddleTray", kRgb, {}, {Pick(kMediaCombo, "Middle Tray")}, true,
                  {32000, 77735, 77732, 32001, 77725, 32002}},
        SetupCase{"LowerTray", kRgb, {}, {Pick(kMediaCombo, "Lower Tray")}, true,
                  {32000, 77736, 77732, 32001, 77725, 32002}},
        SetupCase{"Transparency", kRgb, {}, {Pick(kMediaCombo, "Transparency")}, true,
                  {32000, 77738, 77732, 32001, 77725, 32002}},
        // A stored media text in other letters is shown but matches no fragment.
        SetupCase{"MediaInOtherLetters", kRgb, {{2, "lower tray"}}, {}, true,
                  {32000, 77732, 32001, 77725, 32002}},
        // Manual feed: envelopes, or the check box.
        SetupCase{"DlEnvelopeFeedsPaperByHand", kRgb, {}, {Pick(kMediaSizeCombo, "DL Envelope")}, true,
                  {32000, 77739, 77732, 32001, 77725, 32002}},
        SetupCase{"DlEnvelopeFeedsTransparencyByHand", kRgb, {},
                  {Pick(kMediaCombo, "Transparency"), Pick(kMediaSizeCombo, "DL Envelope")}, true,
                  {32000, 77740, 77732, 32001, 77725, 32002}},
        SetupCase{"StoredUpperTrayWithEnvelope", kRgb, {{0, "C5 Envelope"}, {2, "Upper Tray"}}, {},
                  true, {32000, 77739, 77732, 32001, 77725, 32002}},
        SetupCase{"ManualFeedOnLetter", kRgb, {}, {Tick(kManualFeedCheck, 1)}, true,
                  {32000, 77739, 77732, 32001, 77725, 32002}},
        SetupCase{"LetterAfterEnvelopeStaysManual", kRgb, {},
                  {Pick(kMediaSizeCombo, "#10 Envelope"), Pick(kMediaSizeCombo, "Letter")}, true,
                  {32000, 77739, 77732, 32001, 77725, 32002}},
        SetupCase{"ClearingManualFeedRestoresTrays", kRgb, {},
                  {Pick(kMediaCombo, "Lower Tray"), Pick(kMediaSizeCombo, "#10 Envelope"),
                   Pick(kMediaSizeCombo, "A4"), Tick(kManualFeedCheck, 0)},
                  true, {32000, 77736, 77732, 32001, 77725, 32002}},
        // Qualities, each a device resolution of its own.
        SetupCase{"FastColor", kRgb, {}, {Pick(kQualityCombo, "Fast Color")}, true,
                  {32000, 77737, 77731, 32001, 77725, 32002}},
        SetupCase{"Enhanced", kRgb, {}, {Pick(kQualityCombo, "Enhanced")}, true,
                  {32000, 77737, 77733, 32001, 77725, 32002}},
        SetupCase{"HighResolutionPhoto", kRgb, {}, {Pick(kQualityCombo, "High-Resolution/Photo")}, true,
                  {32000, 77737, 77741, 32001, 77725, 32002}},
        // Check print inside the dictionary, smoothing after it.
        SetupCase{"CheckPrintAndSmoothing", kRgb, {},
                  {Tick(kCheckPrintCheck, 1), Tick(kSmoothingCheck, 1)}, true,
                  {32000, 77737, 77732, 77723, 32001, 77724, 32002}},
        SetupCase{"EveryOptionChangedLab", kLab, {},
                  {Pick(kMediaSizeCombo, "Choukei 3 Envelope"), Pick(kMediaCombo, "Transparency"),
                   Pick(kQualityCombo, "Fast Color"), Pick(kIntentCombo, "Saturation"),
                   Tick(kCompressCheck, 0), Tick(kFastPreviewCheck, 1), Tick(kCheckPrintCheck, 1),
                   Tick(kSmoothingCheck, 1)},
                  false, {32000, 77740, 77731, 77723, 32001, 77724, 20102, 32002}}),
    [](const testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

// Swaps the database under the fixture: release the one SetUp opened, write the files, open again.
// The files have to exist before the second opening, and the product name in them must equal the
// model's display name for the family to be found.
TEST_F(LumoTest, ProfileIsTheFamilysFirstWhenItHasNoAutomatic) {
  // A family of its own standard profiles: the built-in ones, "Automatic" among them, are left
  // out, so the colour-correction row falls back to its first entry.
  ReleaseProfileDatabase();
  // Keeps the flag in step with the release just made, so that TearDown does not release a second
  // time should the test end before OpenDatabase sets it again.
  opened_ = false;
  UseProfileFiles({{"LUMO.PCF",
                    "ProductNames: 1\n\"Vantor Lumo\"\nProfiles: 1\n"
                    "1 \"Lumo Gloss\" Plain 600 LG \"LUMO\"\n"},
                   {"LUMO.pro", "ProfilePS.LG\n/lumogloss\n%EOD\n"}});
  OpenDatabase();
  CVantorLumo model(&dialog_);
  model.InitDialogOptions();
  // "Calibrated RGB" is not a profile of the family: the files define only "Lumo Gloss", and the
  // model adds its own entry at the end, as it does after the built-in profiles.
  EXPECT_EQ(dialog_.Items(kColorCombo), (std::vector<std::string>{"Lumo Gloss", "Calibrated RGB"}));
  // The fallback must reach the stored choice and not just the combo, because the setup below
  // takes its profile from that choice. The expected text keeps the "%EOD" line of the .pro
  // section.
  EXPECT_EQ(model.m_strChoice[1], "Lumo Gloss");
  model.BuildPageSetup();
  EXPECT_EQ(model.GetPageSetup(),
            "/lumogloss\n%EOD\n" + test::FragmentTexts({32000, 77737, 77732, 32001, 77725, 32002}));
}

// The device resolution in the PostScript and the resolution the image is sized for are separate.
// BuildModelJob passes GetResolution().cx to ComputeOutputSize, so if the 1200 showed up there,
// this quality would change the image's output size.
TEST_F(LumoTest, HighResolutionPhotoKeepsTheImageResolution) {
  CVantorLumo model(&dialog_);
  Show(model, {}, {Pick(kQualityCombo, "High-Resolution/Photo")});
  model.BuildPageSetup();
  EXPECT_NE(model.GetPageSetup().find("/HWResolution[600 1200]"), std::string::npos);
  EXPECT_EQ(model.GetResolution(), (CSize{600, 600}));
}

TEST_F(LumoTest, WorksWithoutADialog) {
  // A model made only for the settings file: no controls, yet the same choices and setup.
  CVantorLumo model(nullptr);
  // With no controls to hold anything, the state lives in m_strChoice and m_nCheck alone, and the
  // rules between rows have to work on those.
  model.InitDialogOptions();
  // Stands in for a pick: the same call Apply makes, with a null control state. The envelope must
  // still turn on check 2, which leads to the manual paper fragment 77739 below.
  model.SetComboValue(kMediaSizeCombo, nullptr, "DL Envelope");
  EXPECT_EQ(model.m_nCheck[2], 1);
  model.BuildPageSetup();
  EXPECT_EQ(model.GetPageSetup(), LoadString(kAutomaticPostScript) +
                                      test::FragmentTexts({32000, 77739, 77732, 32001, 77725, 32002}));
}

// --- Controls ---------------------------------------------------------------------------------

struct ControlsCase {
  const char* name;
  int16_t imageMode;
  Stored stored;
  std::vector<Change> changes;
  std::vector<std::string> mediaItems;
  // The entry the combo shows. It can differ from storedMedia: with "Upper Tray" stored and an
  // envelope chosen, the list has no trays and shows "Paper".
  std::string mediaSelected;
  std::string storedMedia;  // choice 2: the Media list's re-fill never changes it
  int manualFeed;           // check box 1014 and check row 2
  // Expected for both the intent combo and its label: true for a Lab image or when "Calibrated
  // RGB" is chosen.
  bool intentShown;
  // Expected for the colour-correction combo and its label. A Lab image disables them but leaves
  // the combo visible.
  bool colorCorrectionEnabled;
};
void PrintTo(const ControlsCase& c, std::ostream* os) { *os << c.name; }

class LumoControlsTest : public LumoTest, public testing::WithParamInterface<ControlsCase> {};

// Checks both sides of each rule after the last change: what the dialog displays and what the
// model stores. The two can drift apart, since Apply alters the control first and only then tells
// the model.
TEST_P(LumoControlsTest, KeepsMediaListAndManualFeedConsistent) {
  const ControlsCase& c = GetParam();
  SetImageMode(c.imageMode);
  CVantorLumo model(&dialog_);
  Show(model, c.stored, c.changes);
  EXPECT_EQ(dialog_.Items(kMediaCombo), c.mediaItems);
  EXPECT_EQ(dialog_.Selected(kMediaCombo), c.mediaSelected);
  EXPECT_EQ(model.m_strChoice[2], c.storedMedia);
  // The box and the model's value are compared separately. When a user unticks the box with an
  // envelope chosen, Apply has already cleared the control, so the model has to tick it again as
  // well as keep its own 1.
  EXPECT_EQ(dialog_.Check(kManualFeedCheck), c.manualFeed);
  EXPECT_EQ(model.m_nCheck[2], c.manualFeed);
  EXPECT_EQ(dialog_.Visible(kIntentCombo), c.intentShown);
  EXPECT_EQ(dialog_.Visible(kIntentLabel), c.intentShown);
  EXPECT_EQ(dialog_.Enabled(kColorCombo), c.colorCorrectionEnabled);
  EXPECT_EQ(dialog_.Enabled(kColorLabel), c.colorCorrectionEnabled);
  EXPECT_TRUE(dialog_.Visible(kColorCombo));
}

// Trace of ClearingManualFeedRestoresTrays: picking "Lower Tray" stores it; "#10 Envelope" ticks
// manual feed and shortens the list, which shows "Paper" while the stored text stays; "Letter"
// does not untick the box; unticking it brings the trays back, and the stored text selects "Lower
// Tray" again. Overwriting choice 2 during a re-fill would lose the user's tray.
// StoredMediaInOtherLetters shows that the selection ignores case and leaves the stored spelling
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, LumoControlsTest,
    testing::Values(
        ControlsCase{"Defaults", kRgb, {}, {}, kTrayList, "Paper", "Paper", 0, false, true},
        ControlsCase{"DlEnvelope", kRgb, {}, {Pick(kMediaSizeCombo, "DL Envelope")}, kManualList,
                     "Paper", "Paper", 1, false, true},
        ControlsCase{"EnvelopeKeepsTransparency", kRgb, {},
                     {Pick(kMediaCombo, "Transparency"), Pick(kMediaSizeCombo, "DL Envelope")},
                     kManualList, "Transparency", "Transparency", 1, false, true},
        ControlsCase{"StoredUpperTrayWithEnvelope", kRgb, {{0, "C5 Envelope"}, {2, "Upper Tray"}}, {},
                     kManualList, "Paper", "Upper Tray", 1, false, true},
        ControlsCase{"LetterAfterEnvelopeStaysManual", kRgb, {},
                     {Pick(kMediaSizeCombo, "#10 Envelope"), Pick(kMediaSizeCombo, "Letter")},
                     kManualList, "Paper", "Paper", 1, false, true},
        ControlsCase{"ClearingManualFeedRestoresTrays", kRgb, {},
                     {Pick(kMediaCombo, "Lower Tray"), Pick(kMediaSizeCombo, "#10 Envelope"),
                      Pick(kMediaSizeCombo, "Letter"), Tick(kManualFeedCheck, 0)},
                     kTrayList, "Lower Tray", "Lower Tray", 0, false, true},
        ControlsCase{"EnvelopeKeepsManualFeedTicked", kRgb, {},
                     {Pick(kMediaSizeCombo, "Choukei 4 Envelope"), Tick(kManualFeedCheck, 0)},
                     kManualList, "Paper", "Paper", 1, false, true},
        ControlsCase{"ManualFeedOnLetter", kRgb, {},
                     {Pick(kMediaCombo, "Middle Tray"), Tick(kManualFeedCheck, 1)}, kManualList,
                     "Paper", "Middle Tray", 1, false, true},
        ControlsCase{"StoredMediaInOtherLetters", kRgb, {{2, "lower tray"}}, {}, kTrayList,
                     "Lower Tray", "lower tray", 0, false, true},
        ControlsCase{"CalibratedRgbShowsIntent", kRgb, {}, {Pick(kColorCombo, "Calibrated RGB")},
                     kTrayList, "Paper", "Paper", 0, true, true},
        ControlsCase{"IntentHiddenAgainAfterCalibratedRgb", kRgb, {},
                     {Pick(kColorCombo, "Calibrated RGB"), Pick(kColorCombo, "Vivid Color")},
                     kTrayList, "Paper", "Paper", 0, false, true},
        ControlsCase{"LabShowsIntentWithoutCorrection", kLab, {}, {}, kTrayList, "Paper", "Paper",
                     0, true, false},
        ControlsCase{"CmykHidesIntent", kCmyk, {}, {}, kTrayList, "Paper", "Paper", 0, false, true},
        ControlsCase{"GrayscaleHidesIntent", kGrayscale, {}, {}, kTrayList, "Paper", "Paper", 0,
                     false, true}),
    [](const testing::TestParamInfo<ControlsCase>& info) { return std::string(info.param.name); });

// Pins the first appearance of the dialog with nothing stored and nothing changed: texts, lists,
// selections, visibility and the flags other code reads from the model.
TEST_F(LumoTest, ShowsItsRowsWithDefaults) {
  CVantorLumo model(&dialog_);
  model.InitDialogOptions();
  ControlSet& controls = dialog_.Controls();

  const std::vector<std::string> labels = {"Media Size:", "Color Correction:", "Media:", "Quality:",
                                           "Rendering Intent:"};
  for (int row = 0; row < 5; ++row) EXPECT_EQ(controls.GetText(1033 + row), labels[row]) << row;
  for (int id : {1004, 1005, 1006, 1007}) EXPECT_TRUE(dialog_.Visible(id)) << id;
  // 1008 is the intent combo, hidden until it applies. The rest are combos 1009 to 1011 and labels
  // 1038 to 1040 of rows 5 to 7, which this model does not use and must hide.
  for (int id : {1008, 1009, 1010, 1011, 1038, 1039, 1040}) EXPECT_FALSE(dialog_.Visible(id)) << id;

  EXPECT_EQ(dialog_.Items(kMediaSizeCombo),
            (std::vector<std::string>{"Letter", "A4", "#10 Envelope", "#6 3/4 Envelope", "C5 Envelope",
                                      "DL Envelope", "Choukei 3 Envelope", "Choukei 4 Envelope"}));
  EXPECT_EQ(dialog_.Selected(kMediaSizeCombo), "Letter");
  EXPECT_EQ(dialog_.Items(kColorCombo),
            (std::vector<std::string>{"Automatic", "None", "Vivid Color", "sRGB Display", "SWOP Press",
                                      "Euroscale Press", "Commercial Press", "SNAP Press", "DIC",
                                      "Toyo", "FujiProof", "Monochrome", "Use Printer Setting",
                                      "Calibrated RGB"}));
  EXPECT_EQ(dialog_.Selected(kColorCombo), "Automatic");
  EXPECT_EQ(dialog_.Items(kQualityCombo),
            (std::vector<std::string>{"Fast Color", "Standard", "Enhanced", "High-Resolution/Photo"}));
  EXPECT_EQ(dialog_.Selected(kQualityCombo), "Standard");
  // The default intent differs from its entry only in capitals: the entry is shown, the stored
  // text stays.
  EXPECT_EQ(dialog_.Items(kIntentCombo).size(), 5u);
  // The intent combo is filled and has a selection even though its row is hidden at this point.
  EXPECT_EQ(dialog_.Selected(kIntentCombo), "Use printer's default");
  EXPECT_EQ(model.m_strChoice[4], "Use Printer's Default");

  const std::vector<std::string> checks = {"Compress Image Data", "Fast Preview", "Manual Feed",
                                           "Check Print", "Image Smoothing"};
  for (int row = 0; row < 5; ++row) {
    EXPECT_TRUE(dialog_.Visible(1012 + row)) << row;
    EXPECT_EQ(controls.GetText(1012 + row), checks[row]);
    // Only row 0, "Compress Image Data", starts ticked, which agrees with the three flags checked
    // at the end of this test.
    EXPECT_EQ(dialog_.Check(1012 + row), row == 0 ? 1 : 0) << row;
  }
  for (int id = 1017; id <= 1020; ++id) EXPECT_FALSE(dialog_.Visible(id)) << id;

  EXPECT_EQ(model.GetResolution(), (CSize{600, 600}));
  // The reference size is A4 in points and does not follow the selection, which is "Letter" here.
  EXPECT_EQ(model.GetReferencePaperSize(), (CSize{595, 842}));
  EXPECT_EQ(model.GetDisplayName(), "Vantor Lumo");
  EXPECT_FALSE(model.IsCalibratedRGB());
  EXPECT_FALSE(model.IsFastPreview());
  EXPECT_TRUE(model.IsCompressImageData());
}

// InitDialogOptions serves two situations, told apart by m_bResetPending: with the flag clear it
// shows the current choices again, with it set it puts the defaults back first.
TEST_F(LumoTest, ReturnsToDefaultsOnlyAfterBeingLeft) {
  CVantorLumo model(&dialog_);
  Show(model, {}, {Pick(kMediaSizeCombo, "A4"), Pick(kQualityCombo, "Enhanced"),
                   Tick(kFastPreviewCheck, 1)});
  EXPECT_TRUE(model.IsFastPreview());
  model.InitDialogOptions();  // shown again without being left: the choices stay
  EXPECT_EQ(model.m_strChoice[0], "A4");
  EXPECT_EQ(dialog_.Selected(kQualityCombo), "Enhanced");

  // Set by hand to play the part of leaving the model. InitDialogOptions must clear it again, or
  // the next showing would throw away the user's new choices too.
  model.m_bResetPending = true;
  model.InitDialogOptions();
  EXPECT_FALSE(model.m_bResetPending);
  EXPECT_EQ(model.m_strChoice[0], "Letter");
  EXPECT_EQ(model.m_strChoice[3], "Standard");
  EXPECT_EQ(dialog_.Selected(kQualityCombo), "Standard");
  EXPECT_EQ(dialog_.Check(kFastPreviewCheck), 0);
  EXPECT_FALSE(model.IsFastPreview());
}

// --- Media table ------------------------------------------------------------------------------

TEST_F(LumoTest, MediaTableIsConsistent) {
  // Each sheet's page box spans the sheet and its imageable box the imageable size, so a
  // mistyped value in the table shows up here.
  CVantorLumo model(&dialog_);
  // Fatal on purpose: the loop and the null check at index 8 both rely on this count.
  ASSERT_EQ(model.GetMediaCount(), 8);
  for (short i = 0; i < model.GetMediaCount(); ++i) {
    const MediaSize* m = model.GetMedia(i);
    ASSERT_NE(m, nullptr);
    const std::string name = LoadString(m->nNameId);
    // The two boxes have different origins. The page box is measured from the lower left corner of
    // the imageable area, so its left and bottom are the negated margins; the image box is
    // measured from the corner of the sheet. A left margin of 14 thus gives dImageLeft 14 and
    // dPageLeft -14. The tolerance absorbs rounding in the differences.
    EXPECT_NEAR(m->dPageRight - m->dPageLeft, m->dWidth, 0.001) << name;
    EXPECT_NEAR(m->dPageTop - m->dPageBottom, m->dHeight, 0.001) << name;
    EXPECT_NEAR(m->dImageRight - m->dImageLeft, m->dPrintWidth, 0.001) << name;
    EXPECT_NEAR(m->dImageTop - m->dImageBottom, m->dPrintHeight, 0.001) << name;
    EXPECT_NEAR(m->dImageLeft, -m->dPageLeft, 0.001) << name;
    EXPECT_NEAR(m->dImageBottom, -m->dPageBottom, 0.001) << name;
    // Entries 0 and 1 are the sheets, "Letter" and "A4"; the envelopes follow. They share one
    // right imageable edge whatever their width, and the comparison is exact because the same
    // literal is expected in each entry.
    if (i >= 2) {
      EXPECT_EQ(m->dImageRight, 241.086) << name;
    }
  }
  // Valid indices run from 0 to GetMediaCount() - 1, and the first one past them must give null.
  EXPECT_EQ(model.GetMedia(8), nullptr);

  // The geometry calls look the medium up by the text in choice 0, so setting it is enough and no
  // dialog step is needed.
  model.m_strChoice[0] = "DL Envelope";
  // Whole points, width before height. The text further down gives the same sheet in inches with
  // the long side first: 624 / 72 is 8.67 and 312 / 72 is 4.33.
  EXPECT_EQ(model.GetPaperSize(), (CSize{312, 624}));
  EXPECT_EQ(model.GetImageableRect(false), (CRect{14, 14, 241, 609}));
  std::string text;
  model.GetMediaSizeText(text, true);
  EXPECT_EQ(text, "8.67 x 4.33");
}

}  // namespace
}  // namespace vantor
