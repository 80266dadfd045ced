/*
 * Drives dialogs from a text script in place of a user and checks what their handlers saw. Run
 * hands a script to the ScriptedUi and opens a TestDialog, whose log records each notification in
 * order. Script lines are used up as they run, by nested dialogs, message boxes and save dialogs
 * as well as by the outer dialog. A bad line, a failed proof or a message that keeps the dialog
 * open after Print cancels the whole run until a new script is set. Other tests cover the JSON
 * dump, the proof sheet and the global installation of the services.
 */
#include "framework/ScriptedUi.h"

#include <gtest/gtest.h>

#include <sstream>

#include "framework/Exceptions.h"
#include "platform/Platform.h"

#include <unistd.h>

namespace vantor {
namespace {

// Gives a template with just an id; the dialogs below add their controls in code.
DialogTemplate Empty(int id) {
  DialogTemplate t;
  t.id = id;
  return t;
}

// A small print dialog built in code: a model combo, one option row with its label, one check
// row, a copies edit, a landscape check, Print, Cancel, a button that asks a question and one
// that opens a nested dialog. Every handler call is logged.
class TestDialog : public Dialog {
 public:
  // The label "Media Size" is also the start of "Media Size Extra", so the option tests can tell
  // whether the longer label is preferred when both fit.
  explicit TestDialog(UiServices& ui) : Dialog(Empty(9100)), ui_(ui) {
    ControlSet& c = Controls();
    c.Add(1003, ControlKind::Combo).sorted = true;
    c.Add(1033, ControlKind::Static).text = "Media Size:";
    c.Add(1004, ControlKind::Combo);
    c.Add(1034, ControlKind::Static).text = "Media Size Extra:";
    c.Add(1005, ControlKind::Combo);
    c.Add(1012, ControlKind::Check).text = "Compress Image Data";
    c.Add(1013, ControlKind::Check).text = "Hidden Row";
    c.Add(1000, ControlKind::Edit).text = "1";
    c.Add(1047, ControlKind::Check).text = "Landscape";
    c.Add(1, ControlKind::DefaultButton).text = "Print";
    c.Add(2, ControlKind::Button).text = "Cancel";
    c.Add(1200, ControlKind::Button).text = "Ask";
    c.Add(1201, ControlKind::Button).text = "Add...";
    c.Add(1202, ControlKind::Button).text = "Off";
  }

  // Fills the lists when the dialog opens, not in the constructor. Row 1013 is hidden and button
  // 1202 disabled so that the bad-line cases have something to be refused.
  void OnInitDialog() override {
    log.push_back("init");
    ControlSet& c = Controls();
    for (const char* m : {"Vantor Lumo", "Vantor Delma", "Vantor Kelto"}) c.AddString(1003, m);
    for (const char* m : {"Letter", "A4", "A3", "#10 Envelope", "#6 3/4 Envelope"}) c.AddString(1004, m);
    for (const char* m : {"Plain", "Glossy"}) c.AddString(1005, m);
    c.Show(1013, false);
    c.Enable(1202, false);
  }

  void OnCommand(int id, Notify code) override {
    // Indexed by the numeric value of Notify, so the order here must match the enumerators.
    static const char* kNames[] = {"clicked", "selchange", "editchange", "killfocus", "dblclick"};
    const ControlSet& c = Controls();
    std::string entry = std::to_string(id) + " " + kNames[static_cast<int>(code)];
    // The text is read inside the handler, so the log also proves that the control was updated
    // before the notification came.
    if (code == Notify::SelChange) entry += " " + c.GetText(id);
    if (code == Notify::EditChange) entry += " " + c.GetText(id);
    if (code == Notify::Clicked && c.Get(id).kind == ControlKind::Check) entry += " " + std::to_string(c.GetCheck(id));
    log.push_back(entry);
    // The call returns only once the box is answered, so answers holds the results in the order of
    // the presses.
    if (id == 1200 && code == Notify::Clicked) answers.push_back(ui_.MessageBox("Sure?", "Q", buttons, MessageIcon::Question));
    if (id == 1201 && code == Notify::Clicked) {
      // The nested dialog lives only in this block, so its log is copied out before it is
      // destroyed.
      TestDialog nested(ui_);
      nestedResult = ui_.RunModal(nested);
      nestedLog = nested.log;
    }
    // The base class comes last, so the entry for a click precedes anything the click leads to.
    Dialog::OnCommand(id, code);
  }

  void OnOK() override {
    // Text that is no number gives 0 and is treated like a count below 1.
    const int copies = std::atoi(Controls().GetText(1000).c_str());
    if (copies < 1 || copies > 99) {
      // As the real dialog: message, clamp, stay open.
      ui_.MessageBox("Copies must be between 1 and 99.", "VantorPrint", MessageButtons::Ok, MessageIcon::Warning);
      Controls().SetText(1000, copies < 1 ? "1" : "99");
      return;
    }
    EndDialog(IDOK);
  }

  void OnCancel() override {
    // Logged so that tests can tell a cancel that went through this handler from a run that was
    // stopped without it.
    log.push_back("cancel");
    EndDialog(IDCANCEL);
  }

  UiServices& ui_;
  // The set of buttons the Ask button offers; a test changes it before running the dialog.
  MessageButtons buttons = MessageButtons::YesNo;
  std::vector<std::string> log;
  std::vector<int> answers;
  // Stays -1 if no nested dialog was run.
  int nestedResult = -1;
  std::vector<std::string> nestedLog;
};

class ScriptedUiTest : public ::testing::Test {
 protected:
  // Keeps the messages of the tests off standard error; they are still recorded in Messages().
  ScriptedUiTest() { ui.SetEcho(false); }
  int Run(const std::string& script) {
    ui.SetScript(script);
    return ui.RunModal(dialog);
  }
  ScriptedUi ui;
  // Declared after ui because it holds a reference to it: members are built in this order and
  // destroyed in reverse.
  TestDialog dialog{ui};
};

TEST_F(ScriptedUiTest, ActionsReachTheHandlersAUserWould) {
  const int result = Run(
      "# a whole job\n"
      "select 1003 vantor kelto      # the model combo\n"
      "\n"
      "option media size a3\n"
      "option Media Size Extra Glossy\n"
      "option Compress Image Data on\n"
      "check 1047 0                  # already off: no click\n"
      "text 1000 2\n"
      "check 1047 1\n"
      "press 1\n"
      "press 2\n");
  EXPECT_EQ(result, IDOK);
  // Every action shows up once, except the check that was already off. A text action gives two
  // entries, since leaving the edit is part of it.
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"init", "1003 selchange Vantor Kelto", "1004 selchange A3",
                                                  "1005 selchange Glossy", "1012 clicked 1", "1000 editchange 2",
                                                  "1000 killfocus", "1047 clicked 1", "1 clicked"}));
  EXPECT_EQ(dialog.Controls().GetCurSel(1003), 1);  // sorted: Delma, Kelto, Lumo
  EXPECT_EQ(ui.PendingLines(), 1u);                 // the dialog ended before "press 2"
  EXPECT_FALSE(ui.ValidationFailed());
  EXPECT_FALSE(ui.ScriptFailed());
}

TEST_F(ScriptedUiTest, RunningOutOfScriptCancelsTheDialog) {
  EXPECT_EQ(Run("text 1000 3\n"), IDCANCEL);
  // Reaching the end of the script is an ordinary cancel: it goes through OnCancel and is not
  // counted as a script failure.
  EXPECT_EQ(dialog.log.back(), "cancel");
  EXPECT_FALSE(ui.ScriptFailed());
}

TEST_F(ScriptedUiTest, WithoutAScriptTheDialogCancelsAtOnce) {
  EXPECT_EQ(ui.RunModal(dialog), IDCANCEL);
  // Not even OnInitDialog is called.
  EXPECT_TRUE(dialog.log.empty());
}

TEST_F(ScriptedUiTest, AMessageDuringPrintThatKeepsTheDialogOpenCancelsTheRun) {
  // 500 copies make OnOK show its message and return without ending the dialog. No script line
  // could sensibly react to that, so the run is given up as a validation failure.
  EXPECT_EQ(Run("text 1000 500\npress 1\npress 1\n"), IDCANCEL);
  EXPECT_TRUE(ui.ValidationFailed());
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, "Copies must be between 1 and 99.");
  EXPECT_EQ(dialog.log.back(), "1 clicked");  // the second press is never made
  // The run stays cancelled: a later dialog does not start.
  TestDialog next(ui);
  EXPECT_EQ(ui.RunModal(next), IDCANCEL);
  EXPECT_TRUE(next.log.empty());
}

TEST_F(ScriptedUiTest, BadLinesStopTheRunWithAMessageNamingThem) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The bad line is always the second one, after a valid text line. The messages are matched as
  // parts, so a case may check only the list of entries or labels offered as help.
  const Case cases[] = {
      {"select 1003 Vantor Nemo", "line 2 (select 1003 Vantor Nemo): combo 1003 has no entry \"Vantor Nemo\""},
      {"select 1003 Vantor", "\"Vantor Delma\", \"Vantor Kelto\", \"Vantor Lumo\""},  // exact entries only
      {"press 4242", "line 2 (press 4242): dialog 9100 has no control 4242"},
      {"text abc 1", "expected a control id, not \"abc\""},
      {"select 1000 x", "control 1000 is a edit, not a combo box"},
      {"check 1047 maybe", "a check box takes 1, 0, on or off, not \"maybe\""},
      {"check 1013 1", "control 1013 is hidden"},
      {"press 1202", "control 1202 is disabled"},
      {"option Paper Kind A4", "labels: \"Media Size\", \"Media Size Extra\", \"Compress Image Data\""},
      {"option Hidden Row on", "no visible option row is labelled as the start of \"Hidden Row on\""},
      {"option Media Size B5", "combo 1004 has no entry \"B5\""},
      {"frobnicate 1", "unknown action \"frobnicate\""},
      {"answer perhaps", "answer must be yes, no, ok, cancel or retry"},
      {"text 1000 \"2", "the quote is not closed"},
      {"option \"Media Size\"A4", "a quoted word must be followed by a blank"},
      {"select 1003 \"Vantor Lumo\" again", "text after the quoted value"},
      {"option \"Paper Kind\" A4", "no visible option row"},
      {"proof 100 x /tmp/p.png", "proof needs a resolution, a time limit in seconds and a path"},
      {"proof 100 20", "proof needs a resolution, a time limit in seconds and a path"},
      {"proof 100 20 /tmp/p.png", "dialog 9100 makes no proof"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TestDialog d(ui);
    // Setting a script also lifts the stop left by the previous case; otherwise the next dialog
    // would not start. The final press must never be reached.
    ui.SetScript(std::string("text 1000 2\n") + c.line + "\npress 1\n");
    EXPECT_EQ(ui.RunModal(d), IDCANCEL);
    EXPECT_TRUE(ui.ScriptFailed());
    ASSERT_FALSE(ui.ScriptErrors().empty());
    EXPECT_NE(ui.ScriptErrors().back().find(c.message), std::string::npos) << ui.ScriptErrors().back();
    EXPECT_NE(d.log.back(), "1 clicked");
  }
}

TEST_F(ScriptedUiTest, QuotedWordsCarryBlanksHashesQuotesAndBackslashes) {
  struct Case {
    const char* line;
    int id;
    const char* text;  // what the control holds afterwards
  };
  const Case cases[] = {
      {"select 1004 \"#10 Envelope\"", 1004, "#10 Envelope"},
      {"select 1004 \"#6 3/4 Envelope\"   # a comment after the word", 1004, "#6 3/4 Envelope"},
      {"option \"Media Size\" \"#10 Envelope\"", 1004, "#10 Envelope"},
      {"option \"media size:\" \"A4\"", 1004, "A4"},
      {"option \"Media Size Extra\" Glossy", 1005, "Glossy"},
      {"option Media Size \"#10 Envelope\"", 1004, "#10 Envelope"},
      {"text 1000 \"a \\\"b\\\" # \\\\c\"", 1000, "a \"b\" # \\c"},
      {"text 1000 \"  7 \"", 1000, "  7 "},
      {"text 1000 \"\"", 1000, ""},
      {"text 1000 5 # unquoted: the comment still ends the value", 1000, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TestDialog d(ui);
    ui.SetScript(std::string(c.line) + "\ndump\n");
    ui.RunModal(d);
    // The test for an empty list is needed because back() on an empty vector is undefined.
    EXPECT_FALSE(ui.ScriptFailed()) << (ui.ScriptErrors().empty() ? "" : ui.ScriptErrors().back());
    EXPECT_EQ(d.Controls().GetText(c.id), c.text);
  }
}

TEST_F(ScriptedUiTest, NestedDialogTakesTheFollowingLines) {
  // Pressing 1201 opens the nested dialog, which uses up the text line and the first press 1. The
  // outer dialog then goes on with the check and the second press 1.
  EXPECT_EQ(Run("press 1201\ntext 1000 7\npress 1\ncheck 1047 1\npress 1\n"), IDOK);
  EXPECT_EQ(dialog.nestedResult, IDOK);
  EXPECT_EQ(dialog.nestedLog, (std::vector<std::string>{"init", "1000 editchange 7", "1000 killfocus", "1 clicked"}));
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"init", "1201 clicked", "1047 clicked 1", "1 clicked"}));
}

TEST_F(ScriptedUiTest, AFailureInANestedDialogCancelsTheOuterOneToo) {
  EXPECT_EQ(Run("press 1201\npress 4242\npress 1\n"), IDCANCEL);
  EXPECT_EQ(dialog.nestedResult, IDCANCEL);
  EXPECT_TRUE(ui.ScriptFailed());
  // No "cancel" follows, because a stopped run ends the outer dialog without calling its OnCancel.
  EXPECT_EQ(dialog.log.back(), "1201 clicked");
}

TEST_F(ScriptedUiTest, QuestionBoxesTakeScriptAnswersThenTheDefault) {
  struct Case {
    MessageButtons buttons;
    // 0 stands for no default answer, which leaves the choice to the box itself.
    int defaultAnswer;  // SetDefaultAnswer
    const char* script;
    std::vector<int> expected;
  };
  // While a dialog runs, an answer line must come before the press that asks; one after it serves
  // the next box. With no answer waiting, the default applies if it fits the buttons: IDYES counts
  // as OK in an OkCancel box but not as Retry in a RetryCancel box. Failing that, the box takes
  // the declining choice, No or Cancel. A box with OK alone gives IDOK even if the script said no.
  const Case cases[] = {
      {MessageButtons::YesNo, 0, "answer yes\npress 1200\npress 1200\n", {IDYES, IDNO}},
      {MessageButtons::YesNo, IDYES, "press 1200\nanswer no\npress 1200\n", {IDYES, IDNO}},
      {MessageButtons::YesNoCancel, 0, "press 1200\nanswer no\npress 1200\n", {IDCANCEL, IDNO}},
      {MessageButtons::YesNoCancel, IDNO, "press 1200\nanswer cancel\npress 1200\n", {IDNO, IDCANCEL}},
      {MessageButtons::OkCancel, 0, "press 1200\nanswer ok\npress 1200\n", {IDCANCEL, IDOK}},
      {MessageButtons::OkCancel, IDYES, "press 1200\n", {IDOK}},
      {MessageButtons::RetryCancel, IDYES, "press 1200\nanswer retry\npress 1200\n", {IDCANCEL, IDRETRY}},
      {MessageButtons::Ok, 0, "answer no\npress 1200\n", {IDOK}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    TestDialog d(ui);
    d.buttons = c.buttons;
    // Set in every case, also to 0, because ui is shared and would keep the default of the case
    // before.
    ui.SetDefaultAnswer(c.defaultAnswer);
    ui.SetScript(c.script);
    ui.RunModal(d);
    EXPECT_EQ(d.answers, c.expected);
  }
}

TEST_F(ScriptedUiTest, AnswersAfterTheDialogServeLaterBoxes) {
  // The dialog ends with press 1; the question and save dialog come while the job runs.
  EXPECT_EQ(Run("press 1\nanswer yes\nsave-as /tmp/b.ps\n"), IDOK);
  // With no dialog open, the box reads on in the remaining script lines and finds the answer
  // there.
  EXPECT_EQ(ui.MessageBox("Replace?", "VantorPrint", MessageButtons::YesNo, MessageIcon::Question), IDYES);
  EXPECT_EQ(ui.GetSaveFileName({}), "/tmp/b.ps");
  EXPECT_EQ(ui.GetSaveFileName({}), std::nullopt);  // nothing left: cancel
}

TEST_F(ScriptedUiTest, SaveDialogTakesTheScriptPathThenTheOneSetDirectly) {
  EXPECT_EQ(ui.GetSaveFileName({}), std::nullopt);
  ui.SetSaveFileName("/tmp/fixed.ps");
  // The path is the rest of the line, so it may contain a blank without quotes.
  EXPECT_EQ(Run("save-as /tmp/my file.ps\npress 1\n"), IDOK);
  EXPECT_EQ(ui.GetSaveFileName({}), "/tmp/my file.ps");
  // The script path was good for one use. The path set directly is the fallback and can be
  // returned repeatedly.
  EXPECT_EQ(ui.GetSaveFileName({}), "/tmp/fixed.ps");
  EXPECT_EQ(ui.GetSaveFileName({}), "/tmp/fixed.ps");
}

TEST_F(ScriptedUiTest, MessagesGoToStandardErrorOnOneLine) {
  ui.SetEcho(true);
  testing::internal::CaptureStderr();
  ui.MessageBox("Cannot open\r\nthe port.", "VantorPrint", MessageButtons::Ok, MessageIcon::Error);
  // The CRLF inside the message becomes a single blank, so that each message stays on one line.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "VantorPrint: Cannot open the port.\n");
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].icon, MessageIcon::Error);
}

TEST_F(ScriptedUiTest, DumpPrintsTheVisibleControlsAsJson) {
  Dialog small(Empty(9200));
  ControlSet& c = small.Controls();
  c.Add(1002, ControlKind::Combo);
  c.AddString(1002, "Binary");
  c.AddString(1002, "ASCII \"85\"");
  c.SetCurSel(1002, 0);
  c.Add(1047, ControlKind::Check).text = "Landscape";
  c.SetCheck(1047, 1);
  c.Enable(1047, false);
  c.Add(1050, ControlKind::Static).text = "hidden";
  c.Show(1050, false);
  c.Add(1051, ControlKind::Static).text = "Caf\xe9";  // not UTF-8: the byte as a lone surrogate
  std::ostringstream out;
  ui.SetDumpStream(&out);
  ui.SetScript("dump\n");
  EXPECT_EQ(ui.RunModal(small), IDCANCEL);
  // Hidden control 1050 is left out, while a disabled one is listed with enabled false. Combos add
  // items and selection, and check boxes add check.
  const std::string expected =
      "{\"dialog\":9200,\"controls\":["
      "{\"id\":1002,\"kind\":\"combo\",\"text\":\"Binary\",\"enabled\":true,\"items\":[\"Binary\",\"ASCII "
      "\\\"85\\\"\"],\"selection\":0},"
      "{\"id\":1047,\"kind\":\"check\",\"text\":\"Landscape\",\"enabled\":false,\"check\":1},"
      "{\"id\":1051,\"kind\":\"static\",\"text\":\"Caf\\udce9\",\"enabled\":true}]}";
  // The stream gets a line end after each dump, but the recorded copy does not.
  EXPECT_EQ(out.str(), expected + "\n");
  EXPECT_EQ(ui.Dumps(), std::vector<std::string>{expected});
}

// A text's bytes survive the dump: UTF-8 passes as it is, every byte that is not part of a
// well-formed sequence is written as its own \udcXX.
TEST_F(ScriptedUiTest, DumpKeepsEveryByteOfATextRecoverable) {
  const struct {
    std::string text;
    const char* json;
  } cases[] = {
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"Caf\xE9 2", "Caf\\udce9 2"},                     // Latin-1
      {"\xC0\xAF", "\\udcc0\\udcaf"},                   // overlong '/'
      {"\xED\xA0\x80", "\\udced\\udca0\\udc80"},      // an encoded surrogate
      {"a\xE2\x82", "a\\udce2\\udc82"},                 // cut sequence
      {"\x01\x7F", "\\u0001\\u007f"},
  };
  for (const auto& c : cases) {
    Dialog small(Empty(9201));
    small.Controls().Add(7, ControlKind::Static).text = c.text;
    const std::string json = ScriptedUi::DumpJson(small);
    EXPECT_NE(json.find(std::string("\"text\":\"") + c.json + "\""), std::string::npos) << json;
  }
}

TEST_F(ScriptedUiTest, ModelessDialogsAreRecorded) {
  Dialog progress(Empty(2002));
  ui.ShowModeless(progress);
  EXPECT_TRUE(ui.IsShown(progress));
  // Refreshes are only counted, so a test can tell that the dialog was redrawn.
  ui.Refresh(progress);
  EXPECT_EQ(ui.RefreshCount(), 1u);
  ui.HideModeless(progress);
  EXPECT_FALSE(ui.IsShown(progress));
}

// A dialog whose proof button renders `sheet` (or fails with `message`) and notes what it was
// asked for.
class ProofDialog : public Dialog {
 public:
  // Stands in for the renderer: it keeps the options it was given and returns the prepared result
  // without drawing anything.
  struct Source : ProofSource {
    ProofSheet Render(const ProofOptions& o) override {
      asked = o;
      return result;
    }
    ProofOptions asked;
    ProofSheet result;
  };
  ProofDialog(UiServices& ui, ProofSheet result) : Dialog(Empty(9101)), ui_(ui) {
    source.result = std::move(result);
    Controls().Add(1000, ControlKind::Edit).text = "1";
  }
  // Needed for proof lines to be accepted; TestDialog does not override it and is refused with
  // "makes no proof".
  bool OffersProof() const override { return true; }
  void OnCommand(int id, Notify code) override {
    // A proof line arrives as a click on IDPROOF. The dialog then passes its source to ShowProof,
    // which calls Render with the options from the script.
    if (id == IDPROOF && code == Notify::Clicked) ui_.ShowProof(source);
    Dialog::OnCommand(id, code);
  }
  UiServices& ui_;
  Source source;
};

TEST_F(ScriptedUiTest, ProofLinesWriteTheSheetOrStopWithItsMessage) {
  // The process id keeps test programs running side by side out of each other's folder.
  const std::string dir = ::testing::TempDir() + "/scripted-proof-" + std::to_string(::getpid());
  platform::RemoveFolder(dir);
  ASSERT_TRUE(platform::WriteFileAtomically(dir + "/rendered.png", "PNG bytes"));
  ProofSheet good;
  good.ok = true;
  good.pngPath = dir + "/rendered.png";
  ProofDialog made(ui, good);
  // Resolution 150 and a limit of 7 seconds come first; everything after them is the path, blank
  // included.
  ui.SetScript("proof 150 7 " + dir + "/out one.png\ntext 1000 2\n");
  EXPECT_EQ(ui.RunModal(made), IDCANCEL);  // the script ran out after the proof
  EXPECT_EQ(made.source.asked.dpi, 150);
  EXPECT_EQ(made.source.asked.timeoutSeconds, 7u);
  // The sheet's file content must arrive at the path the script named.
  EXPECT_EQ(platform::ReadWholeFile(dir + "/out one.png").value_or(""), "PNG bytes");
  EXPECT_EQ(made.Controls().GetText(1000), "2");
  EXPECT_FALSE(ui.ProofFailed());

  // ok is not set here, so the sheet counts as failed and its message is what the user sees.
  ProofSheet bad;
  bad.message = "Ghostscript is missing.";
  ProofDialog failed(ui, bad);
  ui.SetScript("proof 100 20 " + dir + "/out two.png\ntext 1000 3\npress 1\n");
  EXPECT_EQ(ui.RunModal(failed), IDCANCEL);
  EXPECT_TRUE(ui.ProofFailed());
  ASSERT_FALSE(ui.Messages().empty());
  EXPECT_EQ(ui.Messages().back().text, "Ghostscript is missing.");
  EXPECT_FALSE(platform::FileExists(dir + "/out two.png"));
  EXPECT_EQ(failed.Controls().GetText(1000), "1");  // nothing after the failed proof ran

  // A sheet that cannot be written where the script says is a failed proof too.
  ProofDialog unwritable(ui, good);
  // The target folder does not exist and is not created, so a good sheet still ends in a failure
  // that names the path.
  ui.SetScript("proof 100 20 " + dir + "/no such folder/out.png\n");
  EXPECT_EQ(ui.RunModal(unwritable), IDCANCEL);
  EXPECT_TRUE(ui.ProofFailed());
  EXPECT_NE(ui.Messages().back().text.find("could not be written to " + dir + "/no such folder/out.png"),
            std::string::npos);
  platform::RemoveFolder(dir);
}

TEST(UiServices, ErrorsReportThroughTheInstalledServices) {
  // The services are global to the process, so the earlier ones are kept and put back at the end
  // for the tests that follow.
  auto previous = SetUi(std::make_unique<ScriptedUi>());
  ScriptedUi* ui = CurrentScriptedUi();
  ASSERT_NE(ui, nullptr);
  ui->SetEcho(false);
  // The exception is reported without being thrown; ReportError finds the installed services by
  // itself and shows an error box with the program's caption.
  FileException("Cannot open the settings file.").ReportError();
  EXPECT_EQ(ShowMessage("Done.", MessageIcon::Information), IDOK);
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[0].caption, "VantorPrint");
  EXPECT_EQ(ui->Messages()[0].text, "Cannot open the settings file.");
  EXPECT_EQ(ui->Messages()[0].icon, MessageIcon::Error);
  EXPECT_EQ(ui->Messages()[0].buttons, MessageButtons::Ok);
  // The returned ScriptedUi is a temporary destroyed at the end of this statement, so ui must not
  // be used after it.
  SetUi(std::move(previous));
}

}  // namespace
}  // namespace vantor
