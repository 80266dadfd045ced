// The page setup a model assembles: profile PostScript, the frame fragments, the emitters'
// value formats; and the custom-size controls of the base UpdateControls.
#include <gtest/gtest.h>

#include "printers/Fragments.h"
#include "tests/printers/BasePrinterTestModel.h"

namespace vantor {
namespace {

// Pins down two products of a printer model: the PostScript gathered in m_strSetup and the state
// UpdateControls leaves in the dialog. The setup tests write profile files, open the database over
// them, then fill m_strChoice by hand and compare the whole text, so order and line ends count.
// Slot 0 of m_strChoice holds the medium and slot 1 the colour correction, which doubles as the
// profile name. Expected fragments mostly come from AppendFragment itself, so those tests fix
// selection and order, while the emitter cases spell out the bytes.
constexpr short kBexa = 11000;

std::string Fragment(int id, const char* value = nullptr) {
  std::string text;
  AppendFragment(text, id, value);
  return text;
}

class PageSetupTest : public test::BasePrinterTest {
 protected:
  // The order matters: the base SetUp creates root_ and points the system directory at it, the
  // files are written below root_, and only then is the database built over them.
  void SetUp() override {
    test::BasePrinterTest::SetUp();
    UseProfileFiles({{"BEXA.PCF",
                      "ProductNames: 1\n\"Vantor Bexa\"\nProfiles: 2\n"
                      "1 \"Bexa Gloss\" Plain 600 BG \"BEXA\"\n"
                      "3 \"Bexa Mine\" Plain 600 BM \"MINE\" BG \"BEXA\"\n"},
                     {"BEXA.pro", "ProfilePS.BG\n/gloss\n%EOD\n"},
                     {"MINE.pro", "ProfilePS.BM\n/mine\n%EOD\n"}});
    OpenDatabase();
  }
};

TEST_F(PageSetupTest, ProfilePostScriptPutsTheBaseBeforeACustomProfile) {
  test::TestModel model(&dialog_, kBexa);
  EXPECT_EQ(model.GetProfilePostScript("Bexa Gloss"), "/gloss\n%EOD\n");
  // The lower-case name still finds "Bexa Mine". Its line lists BM before BG, yet the BG section
  // comes out first; the section headers are dropped and the %EOD lines stay.
  EXPECT_EQ(model.GetProfilePostScript("bexa mine"), "/gloss\n%EOD\n/mine\n%EOD\n");
  EXPECT_EQ(model.GetProfilePostScript("No Such Profile"), "");
  // The profile exists in the folder, but a model with name id 0 gets no text for it.
  test::TestModel orphan(&dialog_, 0);
  EXPECT_EQ(orphan.GetProfilePostScript("Bexa Gloss"), "");
}

TEST_F(PageSetupTest, DefaultSetupIsProfileThenTheOpeningFragment) {
  test::TestModel model(&dialog_, kBexa);
  model.m_strChoice[1] = "Bexa Mine";
  model.BuildPageSetup();
  EXPECT_EQ(model.GetPageSetup(), "/gloss\n%EOD\n/mine\n%EOD\n" + Fragment(32000));

  // Calibrated RGB sends no profile; a rebuild starts from empty.
  model.m_strChoice[1] = "Calibrated RGB";
  // The same model is built a second time, so text left from the first build would show up ahead
  // of the fragment.
  model.BuildPageSetup();
  EXPECT_EQ(model.GetPageSetup(), Fragment(32000));
}

TEST_F(PageSetupTest, ModelProfileStepSkipsCalibratedRgbAndLabImages) {
  struct Case {
    const char* choice;
    int16_t imageMode;
    const char* text;
  };
  // Either condition alone stops the profile: the third row has a valid name with a Lab image, the
  // fourth an RGB image with the calibrated choice.
  const Case cases[] = {
      {"Bexa Gloss", kImageModeRGB, "/gloss\n%EOD\n"},
      {"Bexa Gloss", 4, "/gloss\n%EOD\n"},
      {"Bexa Gloss", kImageModeLab, ""},
      {"Calibrated RGB", kImageModeRGB, ""},
  };
  for (const Case& c : cases) {
    CurrentPrinterContext().nImageMode = c.imageMode;
    test::TestModel model(&dialog_, kBexa);
    // Set after construction because the TestModel constructor runs SetDefaults, which puts "None"
    // here.
    model.m_strChoice[1] = c.choice;
    // Text already present must survive, since this step appends and does not start afresh.
    model.m_strSetup = "%start\n";
    model.AppendProfileSetup();
    EXPECT_EQ(model.m_strSetup, std::string("%start\n") + c.text) << c.choice << " " << c.imageMode;
  }
}

// Manual feed and the colour strip as a model switches them on.
class FeedModel : public test::TestModel {
 public:
  using test::TestModel::TestModel;
  bool HasManualFeed() override { return true; }
  bool IsManualFeed() override { return manual; }
  bool IsColorStripOn() override { return true; }
  bool manual = false;
};

TEST_F(PageSetupTest, DefaultSetupAddsManualFeedAndColourStripWhenTheModelHasThem) {
  FeedModel model(&dialog_, kBexa);
  // An unknown profile name yields no PostScript, so the setup begins directly with fragment
  // 32000.
  model.m_strChoice[1] = "No Such Profile";
  model.manual = true;
  model.BuildPageSetup();
  EXPECT_EQ(model.GetPageSetup(), Fragment(32000) + Fragment(21000, "true") + Fragment(19100));
  // Both sides above use the same loader, so a fragment that failed to load would be empty on both
  // and still match; this proves the text is there.
  EXPECT_NE(Fragment(21000, "true").find("/ManualFeed true"), std::string::npos);
}

TEST(EmitterTest, ValuesAreFormattedForPostScript) {
  struct EmitCase {
    // Lambdas without captures convert to plain function pointers, which lets the table hold them.
    void (*emit)(CBasePrinter&);
    const char* value;
  };
  // Reals keep six significant digits without trailing zeros, so 1.0 / 3 gives 0.333333 and 1200.0
  // gives 1200. The last row passes no value, which leaves the marker !1 in place.
  const EmitCase cases[] = {
      {[](CBasePrinter& m) { m.EmitBoolFragment(21000, true); }, "true"},
      {[](CBasePrinter& m) { m.EmitBoolFragment(21000, false); }, "false"},
      {[](CBasePrinter& m) { m.EmitIntFragment(21000, -42); }, "-42"},
      {[](CBasePrinter& m) { m.EmitRealFragment(21000, 0.5); }, "0.5"},
      {[](CBasePrinter& m) { m.EmitRealFragment(21000, 1200.0); }, "1200"},
      {[](CBasePrinter& m) { m.EmitRealFragment(21000, 1.0 / 3); }, "0.333333"},
      {[](CBasePrinter& m) { m.EmitRealFragment(21000, 2.5e-7); }, "2.5e-07"},
      {[](CBasePrinter& m) { m.EmitFragment(21000, "x"); }, "x"},
      {[](CBasePrinter& m) { m.EmitFragment(21000); }, "!1"},
  };
  for (const EmitCase& c : cases) {
    CBasePrinter model;
    model.m_strSetup = "before\n";
    c.emit(model);
    EXPECT_EQ(model.m_strSetup, "before\n% Manual Feed:\r\n    /ManualFeed " + std::string(c.value) + "\r\n");
  }
  CBasePrinter model;
  model.EmitFragment(1);  // no such fragment
  EXPECT_EQ(model.m_strSetup, "");
}

class CustomSizeControlsTest : public test::BasePrinterTest {};

TEST_F(CustomSizeControlsTest, CustomMediumShowsTheSizeEditsAndValidatesThem) {
  test::TestModel model(&dialog_, 0);
  ControlSet& controls = dialog_.Controls();
  controls.SetText(1055, "10");
  controls.SetText(1056, "12.5");

  model.m_strChoice[0] = "Custom";
  model.UpdateControls();
  EXPECT_FALSE(controls.IsVisible(1031));
  for (int id : {1055, 1056, 1058, 1059}) EXPECT_TRUE(controls.IsVisible(id)) << id;
  EXPECT_EQ(controls.GetText(1057), "Custom Media Size:");
  // The model's override records each call, so one entry means the two edit texts were handed over
  // once, width first.
  EXPECT_EQ(model.customSizes, (std::vector<std::string>{"10 x 12.5"}));

  model.m_strChoice[0] = LoadString(test::kLetterId);
  model.UpdateControls();
  EXPECT_TRUE(controls.IsVisible(1031));
  for (int id : {1055, 1056, 1058, 1059}) EXPECT_FALSE(controls.IsVisible(id)) << id;
  EXPECT_EQ(controls.GetText(1057), "Media Size:");
  // Still one entry: switching to Letter did not submit the edit texts again.
  EXPECT_EQ(model.customSizes.size(), 1u);

  // "custom" in other letters is not the custom medium.
  model.m_strChoice[0] = "CUSTOM";
  model.UpdateControls();
  EXPECT_TRUE(controls.IsVisible(1031));
}

TEST_F(CustomSizeControlsTest, ModelWithoutDialogTouchesNothing) {
  test::TestModel model(nullptr, 0);
  model.m_strChoice[0] = "Custom";
  model.UpdateControls();
  // The four rows are built even with a null dialog, and the "Custom" choice above never reached
  // SetCustomMediaSize.
  model.InitDialogOptions();
  EXPECT_TRUE(model.customSizes.empty());
  EXPECT_EQ(model.m_rows.size(), 4u);
}

TEST(BaseDefaultsTest, ConstructorAndBaseAnswers) {
  CBasePrinter model;
  EXPECT_EQ(model.GetResolution(), (CSize{600, 600}));
  EXPECT_EQ(model.m_rcImageable, (ImageableRect{}));
  EXPECT_FALSE(model.m_bResetPending);
  for (int i = 0; i < kRowCount; ++i) {
    EXPECT_EQ(model.m_strChoice[i], "");
    EXPECT_EQ(model.m_nCheck[i], 0);
  }
  EXPECT_EQ(model.GetDisplayName(), "");
  // The base accepts a size by returning 1.
  EXPECT_EQ(model.SetCustomMediaSize("1", "2"), 1);
  EXPECT_FALSE(model.IsCalibratedRGB() || model.IsFastPreview() || model.HasManualFeed());
  EXPECT_EQ(model.GetMediaCount(), 0);
  EXPECT_EQ(model.GetPaperSize(), (CSize{0, 0}));
}

}  // namespace
}  // namespace vantor
