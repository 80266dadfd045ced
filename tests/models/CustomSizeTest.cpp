// The custom media size of the Estra, Iver and Kelto: its limits in inches and millimetres,
// clamping with messages only while the dialog validates for Print, the recomputed "Custom"
// entry, the reference media, and the ".inl" file that keeps the typed texts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "printers/PrinterContext.h"
#include "printers/models/EstraModel.h"
#include "printers/models/IverModel.h"
#include "printers/models/KeltoModel.h"
#include "tests/models/ModelFixtureB.h"
#include "tests/support/TestSupport.h"

namespace vantor {
namespace {

using test::kCustomHeightEdit;
using test::kCustomWidthEdit;

// Follows a typed custom size from the dialog's text to points, media boxes, reference medium and
// stored file, with the same tests for three models. A table row names a Model, MakeModel builds
// it, and CustomModel also sets the unit, the medium and the edits. SetCustomMediaSize is the
// central step: it checks the texts and updates the "Custom" entry that the size and box queries
// then read. The unit belongs to the shared printer context, so it must be set before a size is
// interpreted.
enum class Model { Estra, Iver, Kelto };

std::unique_ptr<CBasePrinter> MakeModel(Model model, Dialog* dialog) {
  switch (model) {
    case Model::Estra: return std::make_unique<CVantorEstra>(dialog);
    case Model::Iver: return std::make_unique<CVantorIver>(dialog);
    case Model::Kelto: return std::make_unique<CVantorKelto>(dialog);
  }
  // Reached only by a value that is none of the enumerators, as the switch has no default.
  return nullptr;
}

class CustomSizeTest : public test::CustomModelTest {
 protected:
  // A model whose medium is "Custom", with `width` and `height` in the dialog's edits.
  std::unique_ptr<CBasePrinter> CustomModel(Model which, bool metric, const std::string& width,
                                            const std::string& height) {
    // The unit is not part of the model: it decides how the typed texts are read, which limits
    // apply and how a corrected text is written back.
    CurrentPrinterContext().bMetric = metric;
    auto model = MakeModel(which, &dialog_);
    // Set directly instead of through the list. With a standard medium SetCustomMediaSize would
    // ignore the texts, and the tests built on this helper would check nothing.
    model->m_strChoice[0] = "Custom";
    SetCustomTexts(width, height);
    return model;
  }
};

// --- Limits and clamping ----------------------------------------------------------------------

struct LimitCase {
  const char* name;
  Model model;
  bool metric;
  bool validating;  // Print was pressed
  // As typed, in inches or in millimetres according to `metric`.
  const char* width;
  const char* height;
  // 1 when the size is accepted or clamped silently, 0 when a message was shown.
  int result;
  // 148 concerns the width and 149 the height; when both are wrong the width is reported first.
  std::vector<int> messages;
  const char* shownWidth;   // the dialog's edits afterwards
  const char* shownHeight;
  double sheetWidth;        // the "Custom" entry, in points
  double sheetHeight;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class CustomSizeLimitTest : public CustomSizeTest, public testing::WithParamInterface<LimitCase> {};

// Covers the return value, the messages, the edits and the stored entry together, because a clamp
// may change some of them and not others.
TEST_P(CustomSizeLimitTest, ClampsIntoTheLimits) {
  const LimitCase& c = GetParam();
  auto model = CustomModel(c.model, c.metric, c.width, c.height);
  int result;
  if (c.validating) {
    // Validation is in force for the lifetime of this object, so the call has to sit in the same
    // block. The other branch makes the identical call without it.
    PrintValidationScope validating;
    result = model->SetCustomMediaSize(c.width, c.height);
  } else {
    result = model->SetCustomMediaSize(c.width, c.height);
  }
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(MessageIds(), c.messages);
  EXPECT_EQ(MessageCount(), c.messages.size());
  EXPECT_EQ(dialog_.Controls().GetText(kCustomWidthEdit), c.shownWidth);
  EXPECT_EQ(dialog_.Controls().GetText(kCustomHeightEdit), c.shownHeight);
  const MediaSize* custom = model->FindCurrentMedia();
  ASSERT_NE(custom, nullptr);
  // The stored size is clamped even where the edits are left alone: EstraTooWideSilently still
  // shows "14" but stores 13.08 * 72 points.
  EXPECT_NEAR(custom->dWidth, c.sheetWidth, 1e-9);
  EXPECT_NEAR(custom->dHeight, c.sheetHeight, 1e-9);
}

constexpr double kMm = 72 / 25.4;  // points per millimetre

INSTANTIATE_TEST_SUITE_P(
    Cases, CustomSizeLimitTest,
    testing::Values(
        // Vantor Estra: 3.625 to 13.08 by 6 to 18.55 inches.
        LimitCase{"EstraSmallest", Model::Estra, false, true, "3.625", "6", 1, {}, "3.625", "6", 261, 432},
        LimitCase{"EstraLargest", Model::Estra, false, true, "13.08", "18.55", 1, {}, "13.08", "18.55",
                  13.08 * 72, 18.55 * 72},
        LimitCase{"EstraTooNarrow", Model::Estra, false, true, "3", "11", 0, {148}, "3.63", "11", 3.63 * 72, 792},
        LimitCase{"EstraTooWide", Model::Estra, false, true, "14", "11", 0, {148}, "13.08", "11", 13.08 * 72, 792},
        LimitCase{"EstraTooLong", Model::Estra, false, true, "8.5", "18.56", 0, {149}, "8.5", "18.55", 612,
                  18.55 * 72},
        // Outside Print validation the clamp is silent and the edits keep what was typed.
        LimitCase{"EstraTooWideSilently", Model::Estra, false, false, "14", "11", 1, {}, "14", "11", 13.08 * 72,
                  792},
        LimitCase{"EstraMmSmallest", Model::Estra, true, true, "92.075", "152.4", 1, {}, "92.075", "152.4",
                  92.075 * kMm, 152.4 * kMm},
        LimitCase{"EstraMmTooNarrow", Model::Estra, true, true, "90", "200", 0, {148}, "92.08", "200",
                  92.08 * kMm, 200 * kMm},
        LimitCase{"EstraMmTooLong", Model::Estra, true, true, "200", "472", 0, {149}, "200", "471.17", 200 * kMm,
                  471.17 * kMm},
        // Vantor Iver: 7 to 36 by 7 to 455 inches.
        LimitCase{"IverLargest", Model::Iver, false, true, "36", "455", 1, {}, "36", "455", 2592, 32760},
        LimitCase{"IverTooWide", Model::Iver, false, true, "36.01", "20", 0, {148}, "36.00", "20", 2592, 1440},
        LimitCase{"IverBothOut", Model::Iver, false, true, "6", "456", 0, {148, 149}, "7.00", "455.00", 504,
                  32760},
        LimitCase{"IverMmWidest", Model::Iver, true, true, "914.4", "500", 1, {}, "914.4", "500", 914.4 * kMm,
                  500 * kMm},
        LimitCase{"IverMmTooWide", Model::Iver, true, true, "914.5", "500", 0, {148}, "914.40", "500",
                  914.4 * kMm, 500 * kMm},
        // Vantor Kelto: 3 to 12.6 by 5 to 18 inches.
        LimitCase{"KeltoWidest", Model::Kelto, false, true, "12.6", "18", 1, {}, "12.6", "18", 12.6 * 72, 1296},
        LimitCase{"KeltoTooWide", Model::Kelto, false, true, "12.61", "18", 0, {148}, "12.60", "18", 12.6 * 72,
                  1296},
        LimitCase{"KeltoBothTooSmall", Model::Kelto, false, true, "2.9", "4", 0, {148, 149}, "3.00", "5.00", 216,
                  360},
        LimitCase{"KeltoMmTooLong", Model::Kelto, true, true, "100", "457.3", 0, {149}, "100", "457.20",
                  100 * kMm, 457.2 * kMm},
        // Text that is not a number is below every minimum.
        LimitCase{"KeltoNotANumber", Model::Kelto, false, true, "abc", "11", 0, {148}, "3.00", "11", 216, 792},
        LimitCase{"KeltoNan", Model::Kelto, false, true, "nan", "inf", 0, {148, 149}, "3.00", "5.00", 216, 360},
        // Nothing typed: the default size, shown in the edits, without a message.
        LimitCase{"EstraEmpty", Model::Estra, false, true, "", "", 1, {}, "8.5", "11", 612, 792},
        LimitCase{"IverEmpty", Model::Iver, false, true, "", "", 1, {}, "11", "17", 792, 1224},
        LimitCase{"IverEmptyMm", Model::Iver, true, false, "", "", 1, {}, "279.4", "431.8", 792, 1224},
        LimitCase{"KeltoEmptyMm", Model::Kelto, true, false, "", "", 1, {}, "215.9", "279.4", 612, 792}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST_F(CustomSizeTest, StandardMediaIgnoreTheCustomTexts) {
  for (Model which : {Model::Estra, Model::Iver, Model::Kelto}) {
    auto model = MakeModel(which, &dialog_);
    // Both texts would leave a trace if they were used: 1000 exceeds the widest limit, the Iver's
    // 36 inches, and an empty text would be replaced by the default size.
    SetCustomTexts("1000", "");
    PrintValidationScope validating;
    EXPECT_EQ(model->SetCustomMediaSize("1000", ""), 1);
  }
  // Checked after the loop, so a message from one of the three models is enough to fail.
  EXPECT_EQ(MessageCount(), 0u);
  EXPECT_EQ(dialog_.Controls().GetText(kCustomWidthEdit), "1000");
}

TEST_F(CustomSizeTest, ChoosingCustomAppliesTheDialogTexts) {
  CVantorEstra model(&dialog_);
  // Fills the media list, from which "Custom" is picked below.
  model.InitDialogOptions();
  SetCustomTexts("10", "15");
  Apply(model, test::Pick(1004, "Custom"));
  // Picking the entry is enough to apply what the edits already hold: 10 by 15 inches at 72 points
  // each are 720 by 1080.
  EXPECT_EQ(model.GetPaperSize(), (CSize{720, 1080}));
  EXPECT_TRUE(dialog_.Visible(kCustomWidthEdit));
  EXPECT_FALSE(dialog_.Visible(1031));
  EXPECT_EQ(MessageCount(), 0u);
}

// --- The recomputed "Custom" entry --------------------------------------------------------------

struct EntryCase {
  const char* name;
  Model model;
  // Negative, because the page box begins to the left of and below the zero point.
  double pageLeft, pageBottom;    // fixed margins of the entry
  double imageLeft, imageBottom;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class CustomEntryTest : public CustomSizeTest, public testing::WithParamInterface<EntryCase> {};

// Only the far edges may move with the typed size; the left and bottom margins stay those of the
// model's entry.
TEST_P(CustomEntryTest, KeepsTheMarginsOfTheEntry) {
  const EntryCase& c = GetParam();
  auto model = CustomModel(c.model, false, "10", "15");
  ASSERT_EQ(model->SetCustomMediaSize("10", "15"), 1);
  // The 10 by 15 inches passed above, in points.
  const double w = 720, h = 1080;
  MediaBox page{}, image{}, extent{};
  model->GetPageBox(page, false);
  model->GetImageableBox(image, false);
  model->GetImageableExtent(extent, false);
  // Boxes are (bottom, top, left, right).
  const MediaBox expectedPage{c.pageBottom, h + c.pageBottom, c.pageLeft, w + c.pageLeft};
  // The top edge is the page's own, while the right edge mirrors the left margin. For the Estra
  // that gives a right edge of 720 - 14.28 = 705.72, the same as the page's; for the Iver it gives
  // 720 - 22.76 = 697.24, inside the page's 705.6.
  const MediaBox expectedImage{c.imageBottom, h + c.pageBottom, c.imageLeft, w - c.imageLeft};
  // The extent starts at zero and runs from the imageable corner to the top and right edges of the
  // page box. For the Estra that is 1080 - 14.24 - 25.68 = 1040.08 high and 720 - 14.28 - 14.28 =
  // 691.44 wide.
  const MediaBox expectedExtent{0, h + c.pageBottom - c.imageBottom, 0, w + c.pageLeft - c.imageLeft};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(page[i], expectedPage[i], 1e-9) << "page box " << i;
    EXPECT_NEAR(image[i], expectedImage[i], 1e-9) << "imageable box " << i;
    EXPECT_NEAR(extent[i], expectedExtent[i], 1e-9) << "imageable extent " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomEntryTest,
                         testing::Values(EntryCase{"Estra", Model::Estra, -14.28, -14.24, 14.28, 25.68},
                                         EntryCase{"Iver", Model::Iver, -14.4, -22.76, 22.76, 62.52},
                                         EntryCase{"Kelto", Model::Kelto, -11.28, -11.7, 11.28, 11.7}),
                         [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// --- Reference media and the preview ----------------------------------------------------------

struct ReferenceCase {
  const char* name;
  Model model;
  bool metric;
  // The one dimension that varies between the rows of a model, in the unit chosen by `metric`.
  const char* height;
  int refMedia;
};
void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

class CustomReferenceTest : public CustomSizeTest, public testing::WithParamInterface<ReferenceCase> {};

TEST_P(CustomReferenceTest, ChoosesTheReferenceMedium) {
  const ReferenceCase& c = GetParam();
  // The width is fixed at a value within the limits of the models tested in that unit, so only the
  // height can influence the result.
  auto model = CustomModel(c.model, c.metric, c.metric ? "300" : "12", c.height);
  model->InitDialogOptions();
  model->SetCustomMediaSize(dialog_.Controls().GetText(kCustomWidthEdit), c.height);
  EXPECT_EQ(model->m_nRefMedia, c.refMedia);
  // Selecting the custom medium again must not disturb the reference already chosen from the
  // height.
  model->OnCustomMediaSelected();
  EXPECT_EQ(model->m_nRefMedia, c.refMedia);
  model->OnStandardMediaSelected();
  // Going back to a standard medium restores the model's usual reference, so an Iver that had
  // moved to 20 returns to 18.
  EXPECT_EQ(model->m_nRefMedia, c.model == Model::Iver ? 18 : 4);
}

// The Iver changes its reference above 48 inches, which is 48 * 25.4 = 1219.2 mm. The limit itself
// still gives 18; 48.01 inches or 1219.3 mm gives 20. The Estra and the Kelto keep 4 even at 18
// inches.
INSTANTIATE_TEST_SUITE_P(
    Cases, CustomReferenceTest,
    testing::Values(ReferenceCase{"IverArchE", Model::Iver, false, "48", 18},
                    ReferenceCase{"IverLonger", Model::Iver, false, "48.01", 20},
                    ReferenceCase{"IverArchEMm", Model::Iver, true, "1219.2", 18},
                    ReferenceCase{"IverLongerMm", Model::Iver, true, "1219.3", 20},
                    ReferenceCase{"EstraStays", Model::Estra, false, "18", 4},
                    ReferenceCase{"KeltoStays", Model::Kelto, false, "18", 4}),
    [](const testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.name); });

struct PreviewCase {
  const char* name;
  Model model;
  const char* width;
  const char* height;
  bool hides;
};
void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class CustomPreviewTest : public CustomSizeTest, public testing::WithParamInterface<PreviewCase> {};

// SetCustomMediaSize is not called first, so the answer has to come from the typed texts and not
// from an entry that was already clamped into the limits.
TEST_P(CustomPreviewTest, HidesThePreviewOutsideTheLimits) {
  const PreviewCase& c = GetParam();
  auto model = CustomModel(c.model, false, c.width, c.height);
  EXPECT_EQ(model->HidesPreviewForCustomSize(), c.hides);
}

// An empty height keeps the preview even beside a width of 99, far over the Estra's 13.08. Text
// that is not a number counts as outside the limits, and the limits themselves count as inside.
INSTANTIATE_TEST_SUITE_P(Cases, CustomPreviewTest,
                         testing::Values(PreviewCase{"EstraInside", Model::Estra, "8", "10", false},
                                         PreviewCase{"EstraTooLong", Model::Estra, "8", "18.56", true},
                                         PreviewCase{"EstraEmptyHeight", Model::Estra, "99", "", false},
                                         PreviewCase{"IverTooNarrow", Model::Iver, "6.9", "100", true},
                                         PreviewCase{"IverInside", Model::Iver, "36", "455", false},
                                         PreviewCase{"KeltoTooWide", Model::Kelto, "12.61", "10", true},
                                         PreviewCase{"KeltoNotANumber", Model::Kelto, "x", "10", true}),
                         [](const testing::TestParamInfo<PreviewCase>& info) { return std::string(info.param.name); });

// --- The ".inl" file --------------------------------------------------------------------------

struct StoredCase {
  const char* name;
  Model model;
  const char* width;   // defaults without a file
  const char* height;
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class CustomFileTest : public CustomSizeTest, public testing::WithParamInterface<StoredCase> {};

TEST_P(CustomFileTest, GivesDefaultsWhenFileOrKeyIsMissing) {
  const StoredCase& c = GetParam();
  auto model = MakeModel(c.model, &dialog_);
  // Both strings start with a wrong value, which shows that loading overwrites them even when
  // there is no file.
  std::string width = "stale", height = "stale";
  model->LoadCustomMediaSize(width, height);
  EXPECT_EQ(width, c.width);
  EXPECT_EQ(height, c.height);

  // Only "x" stored: the height is the default.
  test::WriteFileOrDie(platform::ConfigFilePath(".inl"), "[Estra]\r\nx=5\r\n[Iver]\r\nx=20\r\n[Kelto]\r\nx=4\r\n");
  model->LoadCustomMediaSize(width, height);
  // The stored widths 5, 20 and 4 were chosen to differ from the defaults 8.5, 11 and 8.5, so a
  // difference proves that the key was read.
  EXPECT_NE(width, c.width);
  EXPECT_EQ(height, c.height);

  // A damaged file reads as no file.
  const char damaged[] = "\0\xff[\x01=\n==[]]\n";
  // The explicit length keeps the zero byte at the front and leaves out the terminator. Built from
  // the pointer alone, the string would end at that first byte and the file would be empty.
  test::WriteFileOrDie(platform::ConfigFilePath(".inl"), std::string(damaged, sizeof damaged - 1));
  model->LoadCustomMediaSize(width, height);
  // The width still held the stored value from the step before, so the default must have been
  // written again.
  EXPECT_EQ(width, c.width);
  EXPECT_EQ(height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomFileTest,
                         testing::Values(StoredCase{"Estra", Model::Estra, "8.5", "11"},
                                         StoredCase{"Iver", Model::Iver, "11", "17"},
                                         StoredCase{"Kelto", Model::Kelto, "8.5", "11"}),
                         [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST_F(CustomSizeTest, EachModelKeepsItsOwnSectionOfTheFile) {
  CVantorEstra estra(&dialog_);
  CVantorIver iver(&dialog_);
  CVantorKelto kelto(&dialog_);
  // All three saves come before the first load. A save that replaced the whole file would lose the
  // sections written earlier, and the loads below would return defaults.
  estra.SaveCustomMediaSize("10", "12");
  iver.SaveCustomMediaSize("30", "400");
  kelto.SaveCustomMediaSize("1234567890123", "5");  // read back as its first 9 characters
  std::string width, height;
  estra.LoadCustomMediaSize(width, height);
  EXPECT_EQ(width + " x " + height, "10 x 12");
  iver.LoadCustomMediaSize(width, height);
  EXPECT_EQ(width + " x " + height, "30 x 400");
  kelto.LoadCustomMediaSize(width, height);
  EXPECT_EQ(width + " x " + height, "123456789 x 5");
  const std::string file = test::ReadFileOrEmpty(platform::ConfigFilePath(".inl"));
  EXPECT_NE(file.find("[Iver]"), std::string::npos);
  // rfind with position 0 tests for a prefix: the file must lie in the fixture's configuration
  // directory.
  EXPECT_EQ(platform::ConfigFilePath(".inl").rfind(configDir_, 0), 0u);
}

}  // namespace
}  // namespace vantor
