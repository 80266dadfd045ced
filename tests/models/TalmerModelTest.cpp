// Talmer film recorder: the rows it shows, how the "Media:" list follows paper and film sizes,
// and the page setup for its processing choices.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "framework/Resources.h"
#include "postscript/ImageModes.h"
#include "printers/models/TalmerModel.h"
#include "tests/models/LumoTalmerFixture.h"
#include "tests/models/LumoTalmerJob.h"

namespace vantor {
namespace {

using test::Change;
using test::Pick;
using test::Tick;

// Drives the film recorder's model through a headless dialog and compares what it stores, shows
// and sends. The parameterized tests follow one path: construct the model, fill the dialog, apply
// user changes, then read either the controls or, after BuildPageSetup, the setup text. That text
// is checked both as an exact fragment sequence and, entry by entry, for the value it carries.
// Tests that skip InitDialogOptions look at the state before the dialog is filled, or feed stored
// texts straight to the page setup. The media size drives the medium list, so the order of changes
// within a case matters.
constexpr int kMediaSizeCombo = 1004;
// Combo 1004 + n shows row n, whose text is kept in m_strChoice[n]; this combo therefore belongs
// to m_strChoice[1], and its label is control 1034.
constexpr int kMediaCombo = 1005;
constexpr int kInterpolationCombo = 1006;
constexpr int kLookupCombo = 1007;
constexpr int kMismatchCombo = 1008;
constexpr int kMinDensityCombo = 1009;
constexpr int kMaxDensityCombo = 1010;
constexpr int kCompressCheck = 1012;
constexpr int kFastPreviewCheck = 1013;

class TalmerTest : public test::LumoTalmerTest {
 protected:
  void SetUp() override {
    test::LumoTalmerTest::SetUp();
    OpenDatabase();
  }
};

// --- Page setup -------------------------------------------------------------------------------

struct SetupCase {
  const char* name;
  std::vector<Change> changes;
  // In sending order. The whole text is compared, so a missing, extra or misplaced fragment fails
  // the case.
  std::vector<int> fragments;
};
void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class TalmerSetupTest : public TalmerTest, public testing::WithParamInterface<SetupCase> {};

TEST_P(TalmerSetupTest, EmitsTheFragmentsOfTheChoices) {
  const SetupCase& c = GetParam();
  CTalmer model(&dialog_);
  model.InitDialogOptions();
  ApplyAll(model, c.changes);
  model.BuildPageSetup();
  EXPECT_EQ(model.GetPageSetup(), test::FragmentTexts(c.fragments));
}

// Each sequence starts with 32000 and the medium, and 32001 separates the dictionary's entries
// from what follows it. In EveryRowChosen, Clear Film gives 99904, Clip to Fit 88803 and Custom
// Table 2 99927 before 32001; 0.26 OD gives 88841, 2.45 OD 88846 and Cubic 0.50 99914 after it.
// The two check boxes changed there add no fragment. The last case must end up equal to Defaults,
// which shows that going back to the printer setting leaves nothing behind.
INSTANTIATE_TEST_SUITE_P(
    Cases, TalmerSetupTest,
    testing::Values(
        // Only the medium is always sent; "Use Printer Setting" sends nothing for its row.
        SetupCase{"Defaults", {}, {32000, 99900, 32001, 32002}},
        SetupCase{"ClearFilm", {Pick(kMediaCombo, "Clear Film")}, {32000, 99904, 32001, 32002}},
        SetupCase{"PaperForLetter", {Pick(kMediaSizeCombo, "Letter")}, {32000, 99908, 32001, 32002}},
        SetupCase{"FixedTableOutOfSequence", {Pick(kLookupCombo, "soc_fixed.03")},
                  {32000, 99900, 88800, 32001, 32002}},
        SetupCase{"MinimumDensity", {Pick(kMinDensityCombo, "0.04 OD")},
                  {32000, 99900, 32001, 88830, 32002}},
        SetupCase{"MaximumDensity", {Pick(kMaxDensityCombo, "3.25 OD")},
                  {32000, 99900, 32001, 88854, 32002}},
        SetupCase{"DoNotPrint", {Pick(kMismatchCombo, "Do Not Print")},
                  {32000, 99900, 88801, 32001, 32002}},
        SetupCase{"Replication", {Pick(kInterpolationCombo, "Replication")},
                  {32000, 99900, 32001, 99917, 32002}},
        // The dictionary holds mismatch policy and table; densities and interpolation follow
        // it, interpolation last.
        SetupCase{"EveryRowChosen",
                  {Pick(kMediaSizeCombo, "8x10"), Pick(kMediaCombo, "Clear Film"),
                   Pick(kInterpolationCombo, "Cubic 0.50"), Pick(kLookupCombo, "Custom Table 2"),
                   Pick(kMismatchCombo, "Clip to Fit"), Pick(kMinDensityCombo, "0.26 OD"),
                   Pick(kMaxDensityCombo, "2.45 OD"), Tick(kCompressCheck, 0),
                   Tick(kFastPreviewCheck, 1)},
                  {32000, 99904, 88803, 99927, 32001, 88841, 88846, 99914, 32002}},
        SetupCase{"EveryRowBackToPrinterSetting",
                  {Pick(kLookupCombo, "Linear"), Pick(kMismatchCombo, "Adjust to Fit"),
                   Pick(kInterpolationCombo, "Bilinear"), Pick(kMinDensityCombo, "0.15 OD"),
                   Pick(kMaxDensityCombo, "3.50 OD"), Pick(kLookupCombo, "Use Printer Setting"),
                   Pick(kMismatchCombo, "Use Printer Setting"),
                   Pick(kInterpolationCombo, "Use Printer Setting"),
                   Pick(kMinDensityCombo, "Use Printer Setting"),
                   Pick(kMaxDensityCombo, "Use Printer Setting")},
                  {32000, 99900, 32001, 32002}}),
    [](const testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

TEST_F(TalmerTest, UnknownTextsSendPaperAndNothingElse) {
  // Texts no list holds (as an old settings file might give): the medium falls back to paper,
  // the processing rows send nothing.
  CTalmer model(&dialog_);
  // Written straight into the stored choices, with the dialog never filled, so BuildPageSetup
  // meets the texts as they are. Row 0, the media size, keeps what the constructor gave it.
  for (int row = 1; row <= 6; ++row) model.m_strChoice[row] = "Unknown";
  model.BuildPageSetup();
  EXPECT_EQ(model.GetPageSetup(), test::FragmentTexts({32000, 99908, 32001, 32002}));
}

// Every entry of a processing list sends a fragment that carries the entry's value: the lists
// of the string table and the model's fragment tables agree entry by entry.
struct ListCase {
  const char* name;
  int combo;
  int listId;
  // The text the fragment of `entry` must hold.
  std::string (*expected)(const std::string& entry);
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

// Three spellings have to be told apart: a numbered custom table, Linear, and the other named
// tables, where soc_fixed.03 becomes "/TransferTableID /soc_fixed.03 put".
std::string TableName(const std::string& entry) {
  // The prefix has 13 characters, so "Custom Table 3" leaves "3". The line end is part of the
  // expected text, which keeps a 1 from matching the start of a 10.
  if (entry.rfind("Custom Table ", 0) == 0) return "/TransferTableID " + entry.substr(13) + "\r\n";
  if (entry == "Linear") return "/TransferTableID/Linear put";
  return "/TransferTableID /" + entry + " put";
}
// Takes the four characters of the number: "0.04 OD" gives "/MinDensity 0.04 put". An entry with a
// longer number would be cut.
std::string MinDensity(const std::string& entry) { return "/MinDensity " + entry.substr(0, 4) + " put"; }
std::string MaxDensity(const std::string& entry) { return "/MaxDensity " + entry.substr(0, 4) + " put"; }
// The Cubic entries share one expected text; their smoothing values are checked in
// CubicEntriesSendTheirSmoothing.
std::string Interpolation(const std::string& entry) {
  if (entry == "Bilinear") return "/Bilinear";
  if (entry == "Replication") return "/Replicate";
  return "/Cubic ";
}
// The last return stands for "Clip to Fit", the one choice left. The closing ">>" makes the number
// match as a whole.
std::string Mismatch(const std::string& entry) {
  if (entry == "Do Not Print") return "/PageSize 0>>";
  if (entry == "Adjust to Fit") return "/PageSize 4>>";
  return "/PageSize 6>>";
}

class TalmerListTest : public TalmerTest, public testing::WithParamInterface<ListCase> {};

TEST_P(TalmerListTest, EveryEntrySendsItsOwnValue) {
  const ListCase& c = GetParam();
  CTalmer model(&dialog_);
  model.InitDialogOptions();
  // A copy of the list, so the selections made in the loop cannot disturb the iteration.
  const std::vector<std::string> entries = dialog_.Items(c.combo);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0], "Use Printer Setting");
  std::string previous;
  // Starts at 1 because "Use Printer Setting" sends no fragment to look for.
  for (size_t i = 1; i < entries.size(); ++i) {
    Apply(model, Pick(c.combo, entries[i]));
    model.BuildPageSetup();
    const std::string setup = model.GetPageSetup();
    EXPECT_NE(setup.find(c.expected(entries[i])), std::string::npos) << entries[i] << ":\n" << setup;
    // Compares with the entry just before. It catches neighbours that share a fragment, which the
    // search above would miss for two Cubic entries.
    EXPECT_NE(setup, previous) << entries[i];
    previous = setup;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, TalmerListTest,
    testing::Values(ListCase{"LookupTable", kLookupCombo, 167, TableName},
                    ListCase{"MinDensity", kMinDensityCombo, 174, MinDensity},
                    ListCase{"MaxDensity", kMaxDensityCombo, 175, MaxDensity},
                    ListCase{"Interpolation", kInterpolationCombo, 166, Interpolation},
                    ListCase{"Mismatch", kMismatchCombo, 173, Mismatch}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(TalmerTest, CubicEntriesSendTheirSmoothing) {
  CTalmer model(&dialog_);
  model.InitDialogOptions();
  // Spelled out in pairs because the number is not always sent as the entry shows it: "Cubic 0.00"
  // is sent as 0.0, the others with both decimals.
  const std::pair<const char*, const char*> cases[] = {{"Cubic 0.00", "0.0 /Dicom"},
                                                       {"Cubic 0.25", "0.25 /Dicom"},
                                                       {"Cubic 0.50", "0.50 /Dicom"},
                                                       {"Cubic 0.75", "0.75 /Dicom"},
                                                       {"Cubic 1.00", "1.00 /Dicom"}};
  for (const auto& [entry, smoothing] : cases) {
    Apply(model, Pick(kInterpolationCombo, entry));
    model.BuildPageSetup();
    EXPECT_NE(model.GetPageSetup().find(smoothing), std::string::npos) << entry;
  }
}

TEST_F(TalmerTest, CalibratedRgbPrologFieldIsAlwaysFalse) {
  for (int16_t mode : {imagemode::kRgb, imagemode::kCmyk, imagemode::kGrayscale, imagemode::kLab}) {
    SetImageMode(mode);
    CTalmer model(&dialog_);
    model.InitDialogOptions();
    // Items returns its vector by value and the loop keeps that copy alive, so picking media does
    // not change what is iterated.
    for (const std::string& media : dialog_.Items(kMediaCombo)) {
      Apply(model, Pick(kMediaCombo, media));
      const auto fields = test::ModelPrologFields(model, test::MakeSmallImage(mode), OutputGeometry{});
      EXPECT_EQ(fields['R'], "false") << mode << " " << media;
    }
  }
}

// --- Controls ---------------------------------------------------------------------------------

struct ControlsCase {
  const char* name;
  std::vector<Change> changes;
  // The order counts: the film entries come as Blue, Clear at first and as Clear, Blue after a
  // paper size.
  std::vector<std::string> mediaItems;
  std::string selected;  // shown and stored
};
void PrintTo(const ControlsCase& c, std::ostream* os) { *os << c.name; }

class TalmerControlsTest : public TalmerTest, public testing::WithParamInterface<ControlsCase> {};

TEST_P(TalmerControlsTest, MediaListFollowsTheMediaSize) {
  const ControlsCase& c = GetParam();
  CTalmer model(&dialog_);
  model.InitDialogOptions();
  ApplyAll(model, c.changes);
  EXPECT_EQ(dialog_.Items(kMediaCombo), c.mediaItems);
  EXPECT_EQ(dialog_.Selected(kMediaCombo), c.selected);
  // Shown and stored text have to agree, since the page setup is built from the stored one.
  EXPECT_EQ(model.m_strChoice[1], c.selected);
}

// Moving from paper to film refills the list and selects Blue Film, even if Clear Film was chosen
// before the paper. Moving between film sizes leaves list and choice alone: Clear Film, then 11x14
// and 8x10, still ends on Clear Film with the entries in their first order.
INSTANTIATE_TEST_SUITE_P(
    Cases, TalmerControlsTest,
    testing::Values(
        ControlsCase{"Defaults", {}, {"Blue Film", "Clear Film"}, "Blue Film"},
        ControlsCase{"Letter", {Pick(kMediaSizeCombo, "Letter")}, {"Paper"}, "Paper"},
        ControlsCase{"A4", {Pick(kMediaSizeCombo, "A4")}, {"Paper"}, "Paper"},
        ControlsCase{"LetterThenA4", {Pick(kMediaSizeCombo, "Letter"), Pick(kMediaSizeCombo, "A4")},
                     {"Paper"}, "Paper"},
        ControlsCase{"FilmAfterPaper", {Pick(kMediaSizeCombo, "A4"), Pick(kMediaSizeCombo, "8x10")},
                     {"Clear Film", "Blue Film"}, "Blue Film"},
        ControlsCase{"ClearFilmAfterPaperIsBlueAgain",
                     {Pick(kMediaCombo, "Clear Film"), Pick(kMediaSizeCombo, "Letter"),
                      Pick(kMediaSizeCombo, "10x12")},
                     {"Clear Film", "Blue Film"}, "Blue Film"},
        ControlsCase{"FilmSizesKeepTheFilm",
                     {Pick(kMediaCombo, "Clear Film"), Pick(kMediaSizeCombo, "11x14"),
                      Pick(kMediaSizeCombo, "8x10")},
                     {"Blue Film", "Clear Film"}, "Clear Film"}),
    [](const testing::TestParamInfo<ControlsCase>& info) { return std::string(info.param.name); });

TEST_F(TalmerTest, ShowsItsRowsWithDefaults) {
  CTalmer model(&dialog_);
  model.InitDialogOptions();
  ControlSet& controls = dialog_.Controls();

  const std::vector<std::string> labels = {"Media Size:", "Media:", "Image Interpolation",
                                           "Lookup Table", "Media Size Mismatch", "D-Min Adjustment",
                                           "D-Max Adjustment"};
  // Seven of the eight combos are in use; the eighth and its label have to stay hidden.
  for (int row = 0; row < 7; ++row) {
    EXPECT_EQ(controls.GetText(1033 + row), labels[row]) << row;
    EXPECT_TRUE(dialog_.Visible(1004 + row)) << row;
    EXPECT_TRUE(dialog_.Visible(1033 + row)) << row;
  }
  EXPECT_FALSE(dialog_.Visible(1011));
  EXPECT_FALSE(dialog_.Visible(1040));

  EXPECT_EQ(dialog_.Items(kMediaSizeCombo),
            (std::vector<std::string>{"Letter", "A4", "34cmx43cm", "11x14", "10x12", "8x10"}));
  EXPECT_EQ(dialog_.Selected(kMediaSizeCombo), "34cmx43cm");
  // The sizes of the processing lists include "Use Printer Setting": the 4 mismatch entries are
  // that one and three policies.
  EXPECT_EQ(dialog_.Items(kInterpolationCombo).size(), 8u);
  EXPECT_EQ(dialog_.Items(kLookupCombo).size(), 72u);
  EXPECT_EQ(dialog_.Items(kLookupCombo).back(), "Linear");
  EXPECT_EQ(dialog_.Items(kMismatchCombo).size(), 4u);
  EXPECT_EQ(dialog_.Items(kMinDensityCombo).size(), 32u);
  EXPECT_EQ(dialog_.Items(kMaxDensityCombo).size(), 24u);
  for (int id : {kInterpolationCombo, kLookupCombo, kMismatchCombo, kMinDensityCombo, kMaxDensityCombo})
    EXPECT_EQ(dialog_.Selected(id), "Use Printer Setting") << id;

  EXPECT_TRUE(dialog_.Visible(kCompressCheck));
  EXPECT_TRUE(dialog_.Visible(kFastPreviewCheck));
  EXPECT_EQ(controls.GetText(kCompressCheck), "Compress Image Data");
  EXPECT_EQ(controls.GetText(kFastPreviewCheck), "Fast Preview");
  EXPECT_EQ(dialog_.Check(kCompressCheck), 1);
  EXPECT_EQ(dialog_.Check(kFastPreviewCheck), 0);
  for (int id = 1014; id <= 1020; ++id) EXPECT_FALSE(dialog_.Visible(id)) << id;

  EXPECT_EQ(model.GetResolution(), (CSize{300, 300}));
  EXPECT_EQ(model.GetReferencePaperSize(), (CSize{955, 1222}));
  EXPECT_EQ(model.GetDisplayName(), "Nevix(TM) solid inkjet Mura");
  EXPECT_FALSE(model.IsCalibratedRGB());
  EXPECT_TRUE(model.SupportsCalibratedRGB());
}

// No InitDialogOptions here, so these are the values a model has before its dialog is filled;
// afterwards the resolution is 300 by 300.
TEST_F(TalmerTest, ResolutionIsTheBasesUntilShown) {
  CTalmer model(&dialog_);
  EXPECT_EQ(model.GetResolution(), (CSize{600, 600}));
  Apply(model, Tick(kFastPreviewCheck, 1));
  EXPECT_TRUE(model.IsFastPreview());
  // Cleared first so that the 2 afterwards can only come from OnStandardMediaSelected. Index 2 is
  // 34cmx43cm, the default size.
  model.m_nRefMedia = 0;
  model.OnStandardMediaSelected();
  EXPECT_EQ(model.m_nRefMedia, 2);
}

TEST_F(TalmerTest, DynamicCreationLeavesTheMediaTableUnset) {
  CTalmer model;
  // The count is set although the table is not, so an index below the count doesn't guarantee a
  // media entry; callers have to test the pointer.
  EXPECT_EQ(model.GetMediaCount(), 6);
  EXPECT_EQ(model.GetMedia(0), nullptr);
  EXPECT_EQ(model.m_strChoice[0], "");
  EXPECT_EQ(model.GetPaperSize(), (CSize{0, 0}));
}

// --- Media table ------------------------------------------------------------------------------

TEST_F(TalmerTest, MediaTableIsConsistent) {
  // Page boxes span the sheets and imageable boxes the imageable sizes; the film sizes share
  // the margins 14.22 and 14.16.
  CTalmer model(&dialog_);
  ASSERT_EQ(model.GetMediaCount(), 6);
  for (short i = 0; i < model.GetMediaCount(); ++i) {
    const MediaSize* m = model.GetMedia(i);
    ASSERT_NE(m, nullptr);
    const std::string name = LoadString(m->nNameId);
    // Differences of doubles need a tolerance; the margins below are single table values and are
    // compared exactly.
    EXPECT_NEAR(m->dPageRight - m->dPageLeft, m->dWidth, 0.001) << name;
    EXPECT_NEAR(m->dPageTop - m->dPageBottom, m->dHeight, 0.001) << name;
    EXPECT_NEAR(m->dImageRight - m->dImageLeft, m->dPrintWidth, 0.001) << name;
    EXPECT_NEAR(m->dImageTop - m->dImageBottom, m->dPrintHeight, 0.001) << name;
    EXPECT_EQ(m->dImageLeft, 14.22) << name;
    // Entries 0 and 1 are the paper sizes Letter and A4, whose bottom margin isn't held to this
    // value.
    if (i >= 2) {
      EXPECT_EQ(m->dImageBottom, 14.16) << name;
    }
  }
  EXPECT_EQ(model.GetMedia(6), nullptr);

  model.m_strChoice[0] = "11x14";
  // Whole points: left 14 and right 775 make the width 761, top 14 and bottom 979 the height 965,
  // the figures scaled below.
  EXPECT_EQ(model.GetImageableRect(false), (CRect{14, 14, 775, 979}));
  // Needed for the 300 dpi used below, and it must keep the stored 11x14. Integer division drops
  // the fraction: 761 * 300 / 72 is 3170 and 965 * 300 / 72 is 4020.
  model.InitDialogOptions();
  EXPECT_EQ(model.GetImageableSizeInPixels(), (CSize{761 * 300 / 72, 965 * 300 / 72}));
}

}  // namespace
}  // namespace vantor
