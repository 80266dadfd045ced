// Option rows in the dialog: combo filling and the choice repair, check rows, the
// colour-correction list, and when a model returns to its defaults.
#include <gtest/gtest.h>

#include "tests/printers/BasePrinterTestModel.h"

namespace vantor {
namespace {

using test::Items;
using Strings = std::vector<std::string>;

// One filling of a combo: the semicolon-separated choices and the stored text going in, then the
// entries, the selected index and the stored text coming out. An index of -1 means that nothing is
// selected.
struct ComboCase {
  const char* what;
  const char* choices;
  const char* stored;
  Strings items;
  int selection;
  const char* storedAfter;
};

class ComboRowTest : public ::testing::TestWithParam<ComboCase> {};

// Control ids follow the row number: row n has its combo at 1004 + n, its label at 1033 + n and
// its check box at 1012 + n. Row 3 therefore uses 1007 and 1036.
TEST_P(ComboRowTest, FillsTheComboAndRepairsTheChoice) {
  const ComboCase& c = GetParam();
  Dialog dialog(test::ModelControlsTemplate());
  CBasePrinter model(&dialog);
  model.m_strChoice[3] = c.stored;
  ControlSet& controls = dialog.Controls();
  // Hidden controls and a leftover entry are set up first, so the checks below prove that Apply
  // shows the controls and clears the old list.
  controls.Show(1007, false);
  controls.Show(1036, false);
  controls.AddString(1007, "left over");

  CComboRow(3, "Tray:", c.choices).Apply(dialog, model);

  EXPECT_EQ(Items(dialog, 1007), c.items) << c.what;
  EXPECT_EQ(controls.GetCurSel(1007), c.selection) << c.what;
  EXPECT_EQ(model.m_strChoice[3], c.storedAfter) << c.what;
  EXPECT_EQ(controls.GetText(1036), "Tray:");
  EXPECT_TRUE(controls.IsVisible(1007) && controls.IsEnabled(1007));
  EXPECT_TRUE(controls.IsVisible(1036));
  // Redrawing must be on again once the list is filled, or the combo would stop updating on
  // screen.
  EXPECT_TRUE(controls.Get(1007).redraw);
}

// Matching ignores case but compares whole entries, blanks included. A match keeps the stored
// spelling, so LOWER stays LOWER although the list shows Lower. Without a match the first entry is
// selected and also written back to the model, so dialog and settings agree; with an empty list
// there is nothing to fall back on and the stored text survives.
INSTANTIATE_TEST_SUITE_P(
    Choices, ComboRowTest,
    ::testing::Values(
        ComboCase{"in the list", "Upper;Lower;Manual", "Lower", {"Upper", "Lower", "Manual"}, 1,
                  "Lower"},
        ComboCase{"differs in case only: kept as stored", "Upper;Lower", "LOWER", {"Upper", "Lower"},
                  1, "LOWER"},
        ComboCase{"not in the list: first entry", "Upper;Lower", "Envelope", {"Upper", "Lower"}, 0,
                  "Upper"},
        ComboCase{"empty choice", "Upper;Lower", "", {"Upper", "Lower"}, 0, "Upper"},
        ComboCase{"entries not trimmed, empty ones skipped", ";Upper; Lower;;", " Lower",
                  {"Upper", " Lower"}, 1, " Lower"},
        ComboCase{"a prefix is not a match", "Upper Tray;Lower", "Upper", {"Upper Tray", "Lower"},
                  0, "Upper Tray"},
        ComboCase{"empty list keeps the choice", "", "Lower", {}, -1, "Lower"}));

TEST(CheckRowTest, ShowsLabelAndState) {
  Dialog dialog(test::ModelControlsTemplate());
  CBasePrinter model(&dialog);
  model.m_nCheck[2] = 1;
  // Hidden and disabled beforehand, so that the visible and enabled state checked below must come
  // from Apply.
  dialog.Controls().Show(1014, false);
  dialog.Controls().Enable(1014, false);
  CCheckRow(2, kStrCompressImageData).Apply(dialog, model);
  EXPECT_EQ(dialog.Controls().GetText(1014), "Compress Image Data");
  EXPECT_EQ(dialog.Controls().GetCheck(1014), 1);
  EXPECT_TRUE(dialog.Controls().IsVisible(1014) && dialog.Controls().IsEnabled(1014));
  // Row 8 has a check box (1020) but no combo.
  CCheckRow(8, "Last").Apply(dialog, model);
  EXPECT_EQ(dialog.Controls().GetText(1020), "Last");
}

constexpr short kBexa = 11000;  // a built-in family no other model uses
constexpr short kNoFamily = 0;

// The entries offered for the family when no profile file supplies its own, in the order shown.
// Calibrated RGB is not among them because it depends on the image mode.
const Strings kBexaDefaults = {"None",           "Vivid Color",      "Simulate Display",
                               "SWOP Press",     "Euroscale Press", "Commercial Press",
                               "Monochrome"};

class ColorCorrectionRowTest : public test::BasePrinterTest {};

// The list has two independent parts: the family's entries, and Calibrated RGB at the end for RGB
// images only. With neither part the list is empty, but the row keeps its label.
TEST_F(ColorCorrectionRowTest, ListDependsOnFamilyAndImageMode) {
  struct Case {
    const char* what;
    short displayNameId;
    int16_t imageMode;
    Strings items;
  };
  Strings bexaRgb = kBexaDefaults;
  bexaRgb.push_back("Calibrated RGB");
  const Case cases[] = {
      {"family, RGB image", kBexa, kImageModeRGB, bexaRgb},
      {"family, CMYK image", kBexa, 4, kBexaDefaults},
      {"family, Lab image", kBexa, kImageModeLab, kBexaDefaults},
      {"no family, RGB image", kNoFamily, kImageModeRGB, {"Calibrated RGB"}},
      {"no family, grayscale image", kNoFamily, 1, {}},
  };
  OpenDatabase();
  for (const Case& c : cases) {
    // The mode has to be set before the first InitDialogOptions, which builds the rows from it. A
    // new dialog and model for each case keep an earlier list from carrying over.
    CurrentPrinterContext().nImageMode = c.imageMode;
    Dialog dialog(test::ModelControlsTemplate());
    test::TestModel model(&dialog, c.displayNameId);
    model.InitDialogOptions();
    EXPECT_EQ(Items(dialog, 1005), c.items) << c.what;
    EXPECT_EQ(dialog.Controls().GetText(1034), "Color Correction:");
  }
}

// Profiles read from a file replace the family's built-in entries and are not added to them.
// Calibrated RGB is still appended after them.
TEST_F(ColorCorrectionRowTest, FamilyWithStandardProfilesHidesTheBuiltInOnes) {
  UseProfileFiles({{"BEXA.PCF",
                    "ProductNames: 1\n\"Vantor Bexa\"\nProfiles: 2\n"
                    "1 \"Bexa Gloss\" Plain 600 BG \"BEXA\"\n"
                    "3 \"Bexa Mine\" Plain 600 BM \"BEXA\" BG \"BEXA\"\n"}});
  OpenDatabase();
  test::TestModel model(&dialog_, kBexa);
  model.InitDialogOptions();
  EXPECT_EQ(Items(dialog_, 1005), (Strings{"Bexa Gloss", "Bexa Mine", "Calibrated RGB"}));
  // "None" is no longer offered, so the stored choice falls back to the first entry.
  EXPECT_EQ(model.m_strChoice[1], "Bexa Gloss");
}

// The first InitDialogOptions builds the rows and later calls reuse them, so a change of image
// mode reaches new models only. Both directions are covered: the RGB entry stays after a switch to
// CMYK, and it does not appear after a switch to RGB.
TEST_F(ColorCorrectionRowTest, RowsBuiltOnceKeepTheImageModeTheyWereBuiltFor) {
  OpenDatabase();
  CurrentPrinterContext().nImageMode = kImageModeRGB;
  test::TestModel rgbFirst(&dialog_, kBexa);
  rgbFirst.InitDialogOptions();
  CurrentPrinterContext().nImageMode = 4;
  rgbFirst.InitDialogOptions();
  EXPECT_EQ(Items(dialog_, 1005).back(), "Calibrated RGB");

  Dialog other(test::ModelControlsTemplate());
  test::TestModel cmykFirst(&other, kBexa);
  cmykFirst.InitDialogOptions();
  CurrentPrinterContext().nImageMode = kImageModeRGB;
  cmykFirst.InitDialogOptions();
  EXPECT_EQ(Items(other, 1005), kBexaDefaults);
  // Still four rows after two calls, so showing a model again does not append its rows a second
  // time.
  EXPECT_EQ(cmykFirst.m_rows.size(), 4u);
}

TEST_F(ColorCorrectionRowTest, MediaSizeRowListsTheTableInOrder) {
  OpenDatabase();
  test::TestModel model(&dialog_, kBexa);
  model.InitDialogOptions();
  EXPECT_EQ(Items(dialog_, 1004),
            (Strings{LoadString(test::kLetterId), LoadString(test::kA4Id), "Custom"}));
  EXPECT_EQ(dialog_.Controls().GetText(1033), "Media Size:");
  EXPECT_EQ(dialog_.Controls().GetText(1012), "Compress Image Data");
  EXPECT_EQ(dialog_.Controls().GetCheck(1012), 1);
}

// A reset happens only when the mark is set, and showing the model clears the mark. The counter in
// the test model tells a real reset from values that merely happen to equal the defaults.
TEST_F(ColorCorrectionRowTest, ResetPendingRestoresDefaultsOnTheNextShowOnly) {
  OpenDatabase();
  test::TestModel model(&dialog_, kBexa);
  ASSERT_EQ(model.defaultsCalls, 1);  // the constructor's

  // Settings read into the model survive the first show.
  model.m_strChoice[2] = "Best";
  model.m_nCheck[0] = 0;
  model.InitDialogOptions();
  EXPECT_EQ(model.defaultsCalls, 1);
  // The text is read through the current selection of combo 1006, which shows that the stored
  // choice of row 2 reached the dialog and not just the model.
  EXPECT_EQ(dialog_.Controls().GetLBText(1006, dialog_.Controls().GetCurSel(1006)), "Best");

  // The dialog marks the model it leaves; shown again, the model starts from its defaults.
  model.m_bResetPending = true;
  model.InitDialogOptions();
  // The reset has to come before the rows are applied, otherwise the controls checked below would
  // still show Best and a cleared box.
  EXPECT_EQ(model.defaultsCalls, 2);
  EXPECT_FALSE(model.m_bResetPending);
  EXPECT_EQ(model.m_strChoice[2], "Normal");
  EXPECT_EQ(dialog_.Controls().GetCurSel(1006), 1);
  EXPECT_EQ(dialog_.Controls().GetCheck(1012), 1);

  // Shown once more without a mark: no further reset.
  model.m_strChoice[2] = "Draft";
  model.InitDialogOptions();
  EXPECT_EQ(model.defaultsCalls, 2);
  EXPECT_EQ(model.m_strChoice[2], "Draft");
}

// Another model may have left row 3 disabled in the shared dialog, so showing a model must undo
// that for both the combo and its label.
TEST_F(ColorCorrectionRowTest, ShowingAModelReenablesComboRowThree) {
  OpenDatabase();
  test::TestModel model(&dialog_, kBexa);
  dialog_.Controls().Enable(1007, false);
  dialog_.Controls().Enable(1036, false);
  model.InitDialogOptions();
  EXPECT_TRUE(dialog_.Controls().IsEnabled(1007));
  EXPECT_TRUE(dialog_.Controls().IsEnabled(1036));
  // Rows the model does not have stay hidden.
  dialog_.Controls().Show(1008, false);
  // The model has rows 0 to 3, and combo 1008 belongs to row 4, so this call must not touch it.
  model.InitDialogOptions();
  EXPECT_FALSE(dialog_.Controls().IsVisible(1008));
}

// The reverse of the row numbering: combo ids 1004 to 1011 lead to choices 0 to 7 and check ids
// 1012 to 1020 to checks 0 to 8. The two ranges meet without overlapping, which is why row 8 has
// no combo. Storing works without a dialog, as the null pointers show.
TEST(SetValueTest, StoresByControlId) {
  CBasePrinter model;
  model.SetComboValue(1004, nullptr, "A4");
  model.SetComboValue(1011, nullptr, "Row 7");
  model.SetCheckValue(1012, nullptr, 1);
  model.SetCheckValue(1020, nullptr, 1);
  model.SetComboValue(1003, nullptr, "ignored");  // not a model row
  EXPECT_EQ(model.m_strChoice[0], "A4");
  EXPECT_EQ(model.m_strChoice[7], "Row 7");
  EXPECT_EQ(model.m_nCheck[0], 1);
  EXPECT_EQ(model.m_nCheck[8], 1);
  EXPECT_TRUE(model.IsCompressImageData());
}

}  // namespace
}  // namespace vantor
