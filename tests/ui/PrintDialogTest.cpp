// The main print dialog: opening, the units, the checks on Print, "Scale to Fit", the port combo,
// Help and a whole run through the scripted view.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/Resources.h"
#include "output/BaseOutput.h"
#include "platform/Platform.h"
#include "tests/ui/PrintDialogFixture.h"

namespace vantor::test {
namespace {

using namespace printdlg;

// A range message as the user reads it: the text of `stringId`, then the values allowed.
std::string RangeMessage(int stringId, const std::string& allowed) {
  // The tests compare whole strings, so line break, prefix and full stop must match the dialog's
  // message exactly. "1 to 1000" ends up as "Allowed values: 1 to 1000." on the second line.
  return LoadString(stringId) + "\nAllowed values: " + allowed + ".";
}

// Covers the copies and scale limits, which are the same in both units; the separation limits
// depend on the unit, so the units test builds them itself. The "?" makes an unexpected id fail
// the comparison.
std::string AllowedFor(int stringId) {
  return stringId == kStrCopiesRange ? "1 to 1000" : stringId == kStrScaleRange ? "10 to 2000 %" : "?";
}

TEST_F(PrintDialogTest, FirstRunShowsTheDefaultModelAndTheFirstChannel) {
  setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);  // no print system: the file channel
  // The empty name makes Open skip its own model choice, so the checks below see what OnInitDialog
  // picked with nothing stored.
  CPrintOptionsDlg& dlg = Open("");
  unsetenv("CUPS_SERVER");
  EXPECT_EQ(Text(kModel), kLumoName);
  EXPECT_EQ(host_.CurrentModel()->GetDisplayNameId(), 192);
  EXPECT_EQ(Text(kChannel), kFileChannelName);
  EXPECT_EQ(dlg.Caption(), "VantorPrint v1.2");
  // The file channel's action label and port label, and its first port selected.
  std::string action, label;
  host_.CurrentChannel()->GetActionLabel(action);
  host_.CurrentChannel()->GetPortLabel(label);
  EXPECT_EQ(Text(IDOK), action);
  EXPECT_EQ(Text(kPortLabel), label);
  // No port was chosen before, so the host's FillPorts falls back to the front of the channel's
  // list when the channel reports none.
  EXPECT_EQ(Text(kPort), host_.CurrentChannel()->Ports().front());
  EXPECT_EQ(Text(kLayout), "1 x 1");
}

struct UnitsCase {
  const char* measure;
  const char* unitLabel;
  const char* separation;  // typed
  const char* afterPrint;  // what the edit holds after Print
  bool closes;
};

class DialogUnitsTest : public PrintDialogTest, public ::testing::WithParamInterface<UnitsCase> {};

TEST_P(DialogUnitsTest, UnitLabelsAndSeparationLimits) {
  const UnitsCase& c = GetParam();
  // Replaces the "us" that SetUp put in the environment. It has to come before Open, since the
  // labels are checked as soon as the dialog is up.
  UseMeasure(c.measure);
  CPrintOptionsDlg& dlg = Open();
  EXPECT_EQ(Text(kMediaUnits), c.unitLabel);
  EXPECT_EQ(Text(kSeparationUnits), c.unitLabel);
  EXPECT_EQ(dlg.IsMetric(), std::string(c.unitLabel) == "mm");
  EXPECT_EQ(host_.IsMetric(), dlg.IsMetric());

  // Type also sends the edit's change and focus notifications, but the result is checked after
  // OnOK: 150 mm must then read 100 and the dialog must still be open.
  Type(kSeparation, c.separation);
  dlg.OnOK();
  EXPECT_EQ(dlg.IsEnded(), c.closes);
  EXPECT_EQ(Text(kSeparation), c.afterPrint);
  if (c.closes) {
    EXPECT_TRUE(ui_->Messages().empty());
    // The typed number is kept in the unit shown: 50 typed in mm is expected back as 50, with no
    // conversion to inches.
    EXPECT_DOUBLE_EQ(dlg.GetPrintSettings().dSeparation, std::stod(c.afterPrint));
  } else {
    // The two limits are separate round numbers, not conversions of each other: 4 inches would be
    // 101.6 mm.
    const std::string allowed = std::string(c.unitLabel) == "mm" ? "0 to 100 mm" : "0 to 4 inches";
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{RangeMessage(kStrSeparationRange, allowed)});
  }
}

// The value 50 appears under both units: it passes in mm and is cut to 4 in inches, which shows
// that the limit follows the unit. "two" becomes 0, a legal value, yet the dialog still stays open
// because the text was not a number.
INSTANTIATE_TEST_SUITE_P(Measures, DialogUnitsTest,
                         ::testing::Values(UnitsCase{"metric", "mm", "50", "50", true},
                                           UnitsCase{"metric", "mm", "150", "100", false},
                                           UnitsCase{"metric", "mm", "-3", "0", false},
                                           UnitsCase{"us", "Inches", "3.5", "3.5", true},
                                           UnitsCase{"us", "Inches", "50", "4", false},
                                           UnitsCase{"us", "Inches", "two", "0", false}));

// The message ids are written as numbers in the cases. They must equal kStrCopiesRange and
// kStrScaleRange, or AllowedFor answers "?" and the row fails.
struct RangeCase {
  const char* copies;
  const char* scale;
  int message;  // 0: Print closes the dialog
  const char* copiesAfter;
  const char* scaleAfter;
};

class PrintChecksTest : public PrintDialogTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(PrintChecksTest, OutOfRangeValuesAreReplacedAndTheDialogStays) {
  const RangeCase& c = GetParam();
  CPrintOptionsDlg& dlg = Open();
  // Set without any notification, unlike the scale below, so Print has to read the copies from the
  // edit itself.
  dlg.Controls().SetText(kCopies, c.copies);
  Type(kScale, c.scale);
  dlg.OnOK();
  EXPECT_EQ(Text(kCopies), c.copiesAfter);
  EXPECT_EQ(Text(kScale), c.scaleAfter);
  if (c.message == 0) {
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.Result(), IDOK);
    // std::stoi is reached just for rows that close the dialog. The empty and the twenty-digit
    // copies would make it throw.
    EXPECT_EQ(dlg.GetPrintSettings().nCopies, std::stoi(c.copies));
    // The edit holds a percentage and the settings a factor: 2000 becomes 20.0 and 10 becomes 0.1.
    EXPECT_DOUBLE_EQ(dlg.GetPrintSettings().dScale, std::stoi(c.scale) / 100.0);
  } else {
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{RangeMessage(c.message, AllowedFor(c.message))});
  }
}

// Values below the range go to its lower end and values above it to its upper end. Empty copies
// count as too low, and a number too long for an int as too high. The last two rows are the limits
// themselves, which must be accepted.
INSTANTIATE_TEST_SUITE_P(
    Ranges, PrintChecksTest,
    ::testing::Values(RangeCase{"0", "100", 109, "1", "100"}, RangeCase{"5000", "100", 109, "1000", "100"},
                      RangeCase{"", "100", 109, "1", "100"}, RangeCase{"99999999999999999999", "100", 109, "1000", "100"},
                      RangeCase{"2", "5", 127, "2", "10"}, RangeCase{"2", "3000", 127, "2", "2000"},
                      // Copies are checked first: only their message appears.
                      RangeCase{"0", "5", 109, "1", "5"},
                      RangeCase{"1000", "2000", 0, "1000", "2000"}, RangeCase{"1", "10", 0, "1", "10"}));

TEST_F(PrintDialogTest, SecondPrintAfterACorrectionCloses) {
  CPrintOptionsDlg& dlg = Open();
  dlg.Controls().SetText(kCopies, "0");
  dlg.OnOK();
  ASSERT_FALSE(dlg.IsEnded());
  // The first Print wrote 1 into the edit, so this one passes with no further typing.
  dlg.OnOK();
  EXPECT_TRUE(dlg.IsEnded());
  EXPECT_EQ(dlg.GetPrintSettings().nCopies, 1);
}

TEST_F(PrintDialogTest, ScaleToFitOnAndOffRestoresTheTypedScale) {
  // The sheet's imageable area is 8 x 10.5 inches, so the width decides: 8 / 10 = 80 %.
  host_.SetImage(kModeRGB, 720, 720, 72);  // 10 x 10 inches: fits at 80 %
  Open();
  Type(kScale, "150");
  Click(kScaleToFit, 1);
  EXPECT_EQ(Text(kScale), "80");
  EXPECT_FALSE(dialog_->Controls().IsEnabled(kScale));
  Click(kScaleToFit, 0);
  EXPECT_EQ(Text(kScale), "150");
  EXPECT_TRUE(dialog_->Controls().IsEnabled(kScale));
  dialog_->OnOK();
  EXPECT_DOUBLE_EQ(dialog_->GetPrintSettings().dScale, 1.5);
}

TEST_F(PrintDialogTest, AddEditPrintersLeavesTheFirstPortSelected) {
  Open();
  Select(kChannel, kNetworkChannelName);
  EXPECT_EQ(Text(kPortLabel), "Printer Name:");
  EXPECT_EQ(Text(kPort), "Office");
  Select(kPort, "Lab");
  EXPECT_EQ(Text(kPort), "Lab");
  EXPECT_EQ(host_.CurrentChannel()->SelectedPort(), "Lab");

  // The channel's SetPort returns 0 for this entry and keeps "Lab". The dialog therefore has to
  // select the first port in both the combo and the channel, or the two would disagree.
  Select(kPort, LoadString(kStrAddEditPrinters));
  EXPECT_EQ(dialog_->Controls().GetCurSel(kPort), 0);
  EXPECT_EQ(Text(kPort), "Office");
  // The channel prints where the combo shows.
  EXPECT_EQ(host_.CurrentChannel()->SelectedPort(), "Office");
  // Two printers, the separator and the list entry: refilling the combo must not add them twice.
  EXPECT_EQ(dialog_->Controls().GetCount(kPort), 4);
}

TEST_F(PrintDialogTest, ChangingTheChannelTakesItsLabelsAndPorts) {
  Open();
  Select(kChannel, kNetworkChannelName);
  EXPECT_EQ(Text(IDOK), "Print");
  Select(kChannel, kFileChannelName);
  std::string action;
  host_.CurrentChannel()->GetActionLabel(action);
  EXPECT_EQ(Text(IDOK), action);
  // Compares the full list, so a network entry left behind in the combo would fail here.
  EXPECT_EQ(dialog_->Controls().Get(kPort).items, host_.CurrentChannel()->Ports());
}

TEST_F(PrintDialogTest, HelpLooksForTheModelsFileAndAMissingOneIsNoError) {
  CPrintOptionsDlg& dlg = Open();
  dlg.OnCommand(kHelp, Notify::Clicked);
  EXPECT_EQ(dlg.LastHelpPath(), "");  // the test printer has no help file
  EXPECT_FALSE(dlg.IsEnded());

  Select(kModel, kLumoName);
  dlg.OnCommand(kHelp, Notify::Clicked);
  EXPECT_EQ(platform::JoinPath(platform::ModuleDir(), "ospLumo.html"), dlg.LastHelpPath());
  EXPECT_FALSE(dlg.IsEnded());
  EXPECT_TRUE(ui_->Messages().empty());
}

// The file names follow no single pattern, so they cannot be built from the model name; a name
// that is not known gives an empty string.
TEST(HelpFiles, EveryModelOfTheFamilyHasItsFile) {
  EXPECT_EQ(HelpFileOf("Vantor Cordo"), "ospCordo.html");
  EXPECT_EQ(HelpFileOf("Nevix(TM) solid inkjet Mura"), "vantor.html");
  EXPECT_EQ(HelpFileOf("Vantor Kelto"), "vantorKelto.html");
  EXPECT_EQ(HelpFileOf("vantor lumo"), "");  // names match exactly
}

TEST_F(PrintDialogTest, SwitchingModelsAwayAndBackResetsTheLeftModel) {
  Open(kLumoName);
  // The pointer stays valid across the switches because the host owns its models until it is
  // destroyed and hands out the same object again.
  CBasePrinter* lumo = host_.CurrentModel();
  const std::string defaultMedium = lumo->m_strChoice[0];
  Select(kFirstComboId, "A4");
  // Without this check the last one could pass simply because the medium had never changed.
  ASSERT_EQ(lumo->m_strChoice[0], "A4");
  Select(kModel, kTestModelName);
  Select(kModel, kLumoName);
  EXPECT_EQ(lumo->m_strChoice[0], defaultMedium);
}

TEST_F(PrintDialogTest, StoredSettingsAreShown) {
  // Must be filled before Open, which loads it while initialising. The host's LoadSettings clears
  // showPreview, so the 1 stored below arrives as 0.
  host_.stored = std::make_unique<DialogSettings>();
  host_.stored->channelName = kNetworkChannelName;
  host_.stored->modelName = kTestModelName;
  host_.stored->scalePercent = 250;
  host_.stored->separation = 0.5;
  host_.stored->landscape = 1;
  host_.stored->showPreview = 1;
  Open("");
  EXPECT_EQ(Text(kModel), kTestModelName);
  EXPECT_EQ(Text(kChannel), kNetworkChannelName);
  EXPECT_EQ(Text(kScale), "250");
  EXPECT_EQ(Text(kSeparation), "0.5");
  EXPECT_EQ(dialog_->Controls().GetCheck(kLandscape), 1);
  EXPECT_EQ(dialog_->Controls().GetCheck(kShowPreview), 0);  // the preview always starts off
}

TEST_F(PrintDialogTest, ScriptedRunPrintsWithTheTypedValues) {
  ui_->SetScript("select 1003 Vantor Test\ntext 1000 3\ncheck 1047 1\ncheck 1024 1\npress 1\n");
  // Built directly instead of through Open, because RunModal does the opening; Attach is then
  // needed by hand, so that the models talk to this dialog.
  CPrintOptionsDlg dlg(host_);
  host_.Attach(dlg);
  ASSERT_EQ(Ui().RunModal(dlg), IDOK);
  const PrintSettings s = dlg.GetPrintSettings();
  EXPECT_EQ(s.nCopies, 3);
  EXPECT_EQ(s.bLandscape, 1);
  EXPECT_EQ(s.bReplicate, 1);
  // Columns come first in the layout text, so swapped counts would show up whenever they differ.
  EXPECT_EQ(std::to_string(s.nColumns) + " x " + std::to_string(s.nRows), dlg.Settings().layoutText);
  EXPECT_EQ(dlg.Settings().modelName, kTestModelName);
}

TEST_F(PrintDialogTest, PrintingFittedKeepsTheTypedScaleForTheNextDialog) {
  host_.SetImage(kModeRGB, 720, 720, 72);  // fits at 80 %
  CPrintOptionsDlg& dlg = Open();
  Type(kScale, "150");
  Click(kScaleToFit, 1);
  dlg.OnOK();
  ASSERT_TRUE(dlg.IsEnded());
  EXPECT_DOUBLE_EQ(dlg.GetPrintSettings().dScale, 0.8);  // the job is fitted
  EXPECT_EQ(dlg.Settings().scalePercent, 150);            // what is remembered is the user's
  // The next dialog opens fitted; turning fit off gives the user's scale back.
  host_.stored = std::make_unique<DialogSettings>(dlg.Settings());
  // Open replaces the dialog that `dlg` refers to, so `dlg` must not be used from here on; its
  // settings were copied into the host beforehand.
  CPrintOptionsDlg& next = Open();
  EXPECT_EQ(Text(kScale), "80");
  Click(kScaleToFit, 0);
  EXPECT_EQ(Text(kScale), "150");
  next.OnOK();
  EXPECT_DOUBLE_EQ(next.GetPrintSettings().dScale, 1.5);
}

TEST_F(PrintDialogTest, ScriptedCopiesAndScaleTakeDigitsOnly) {
  // A trailing letter, a percent sign and a minus sign are refused by the script itself, before
  // the dialog's range check could correct them.
  for (const char* line : {"text 1000 2x", "text 1025 50%", "text 1000 -1"}) {
    SCOPED_TRACE(line);
    ui_->SetScript(std::string(line) + "\npress 1\n");
    CPrintOptionsDlg dlg(host_);
    host_.Attach(dlg);
    EXPECT_EQ(Ui().RunModal(dlg), IDCANCEL);
    EXPECT_TRUE(ui_->ScriptFailed());
    // Stops the test here if the list is empty, since back() below needs an element.
    ASSERT_FALSE(ui_->ScriptErrors().empty());
    EXPECT_NE(ui_->ScriptErrors().back().find("takes digits only"), std::string::npos) << ui_->ScriptErrors().back();
  }
}

TEST_F(PrintDialogTest, ScriptedRunWithBadCopiesEndsCancelled) {
  // "0" is all digits, so the script accepts it and the dialog's own check refuses it. That counts
  // as a failed validation, and the run ends cancelled instead of waiting for a correction.
  ui_->SetScript("text 1000 0\npress 1\n");
  CPrintOptionsDlg dlg(host_);
  host_.Attach(dlg);
  EXPECT_EQ(Ui().RunModal(dlg), IDCANCEL);
  EXPECT_TRUE(ui_->ValidationFailed());
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{RangeMessage(kStrCopiesRange, "1 to 1000")});
}

}  // namespace
}  // namespace vantor::test
