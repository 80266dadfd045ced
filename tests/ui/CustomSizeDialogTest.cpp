// The custom media size in the main dialog, with a model that has one: the first sheet is in
// the dialog's unit, what the user typed survives other choices, and after a range message the
// edits, the preview's sheet and the next Print all take the corrected size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "printers/models/EstraModel.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/PrintDialogFixture.h"

namespace vantor::test {
namespace {

using namespace printdlg;

constexpr const char* kEstra = "Vantor Estra";
constexpr int kMediaSizeCombo = 1004;
constexpr int kQualityCombo = 1007;

class CustomSizeDialogTest : public PrintDialogTest {
 protected:
  void SetUp() override {
    PrintDialogTest::SetUp();
    setenv("XDG_CONFIG_HOME", MakeTempDir("custom-dialog").c_str(), 1);  // no custom size stored
    UseMeasure("metric");
    host_.AddModel(kEstra, std::make_unique<CVantorEstra>(nullptr));
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    PrintDialogTest::TearDown();
  }
  CBasePrinter& Model() { return *host_.CurrentModel(); }
};

TEST_F(CustomSizeDialogTest, TheFirstCustomSheetIsLetterInMillimetres) {
  CPrintOptionsDlg& dlg = Open(kEstra);
  Select(kMediaSizeCombo, "Custom");
  EXPECT_EQ(Text(kCustomWidth), "215.9");
  EXPECT_EQ(Text(kCustomHeight), "279.4");
  EXPECT_EQ(Model().GetPaperSize().cx, 612);
  dlg.OnOK();
  EXPECT_TRUE(dlg.IsEnded());
  EXPECT_TRUE(ui_->Messages().empty());
}

TEST_F(CustomSizeDialogTest, TypedSizeSurvivesAnotherChoice) {
  Open(kEstra);
  Select(kMediaSizeCombo, "Custom");
  Type(kCustomWidth, "200");
  Type(kCustomHeight, "250");
  const std::string quality = dialog_->Controls().GetLBText(kQualityCombo, 0);
  Select(kQualityCombo, quality);
  EXPECT_EQ(Text(kCustomWidth), "200");
  EXPECT_EQ(Text(kCustomHeight), "250");
  EXPECT_EQ(Model().GetPaperSize().cx, 566);  // 200 mm
}

TEST_F(CustomSizeDialogTest, AfterARangeMessageEditsPreviewAndPrintAgree) {
  CPrintOptionsDlg& dlg = Open(kEstra);
  Select(kMediaSizeCombo, "Custom");
  Type(kCustomWidth, "10");
  dlg.OnOK();
  ASSERT_FALSE(dlg.IsEnded());
  ASSERT_EQ(ui_->Messages().size(), 1u);
  EXPECT_NE(ui_->Messages()[0].text.find("Allowed values: 92.08 to 332.23 mm."), std::string::npos);
  EXPECT_EQ(Text(kCustomWidth), "92.08");
  EXPECT_EQ(Model().GetPaperSize().cx, 261);  // 92.08 mm: the sheet the preview shows
  dlg.OnOK();
  ASSERT_TRUE(dlg.IsEnded());
  EXPECT_EQ(dlg.Settings().customWidth, "92.08");
  EXPECT_EQ(Model().GetPaperSize().cx, 261);
}

}  // namespace
}  // namespace vantor::test
