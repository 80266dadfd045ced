// The headless view. Message boxes print one line "caption: text" to standard error and are
// recorded; question boxes take their answers from the automation script (or a default); the
// save-file dialog answers with the script's path; modal dialogs run the script's actions, each
// through exactly the handler a user's action reaches.
//
// Script lines (one action each; '#' at the start or after a blank begins a comment). Any TEXT,
// VALUE, LABEL or PATH may be written in double quotes, with \" and \\ for a quote and a
// backslash: a quoted word keeps blanks and '#' ("#10 Envelope"). Unquoted, a value runs to the
// end of the line; a quoted LABEL names its row exactly.
//   select ID TEXT      the combo entry equal to TEXT (else equal ignoring case), then SelChange
//   text ID VALUE       sets an edit's text, then EditChange and KillFocus
//   check ID 0|1        sets a check box, then Clicked
//   option LABEL VALUE  a visible model row by its label: a combo row (labels 1033-1040, combos
//                       1004-1011) selects VALUE; a check row (1012-1020) takes on|off|1|0
//   press ID            Clicked on a button
//   dump                prints the visible controls as one JSON line to standard output
//   save-as PATH        answers the next save-file dialog
//   answer yes|no|ok|cancel|retry   answers the next question box
//   proof DPI SECONDS PATH  asks the dialog for its proof (the Proof... button), rendered at DPI
//                       within SECONDS, and writes the sheet to PATH as a PNG; a proof that
//                       cannot be made shows its message and ends the run (ProofFailed)
// Inside a modal run, answer and save-as lines are queued as they are reached, so they must come
// before the action that shows the box; once no dialog is open (the job runs after "press 1"),
// a box takes the answer and save-as lines at the head of what is left of the script.
// A modal run ends when the dialog ends; a nested dialog run by a handler takes the following
// lines. When the script runs out the open dialog is cancelled. A message box during "press 1"
// that leaves the dialog open ends the run as cancelled (ValidationFailed): a headless user
// cannot correct the value. A bad line prints a message naming it, cancels the run and sets
// ScriptFailed. Without any script a modal run cancels at once.
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/UiServices.h"

namespace vantor {

struct ScriptedMessage {
  std::string caption;
  std::string text;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  int answer = IDOK;
};

class ScriptedUi : public UiServices {
 public:
  ScriptedUi();
  explicit ScriptedUi(std::string_view script);
  ~ScriptedUi() override;

  // Parses the script once; replaces any actions and queued answers not yet used and clears
  // the failure flags.
  void SetScript(std::string_view text);
  bool HasScript() const { return hasScript_; }
  // Lines not yet taken.
  std::size_t PendingLines() const { return lines_.size(); }

  // The answer to question boxes the script does not answer: 0 (the box's own default: IDOK for
  // an OK box, IDNO for yes/no, IDCANCEL otherwise), IDYES (--yes) or IDNO (--no).
  // Retry/cancel boxes are cancelled unless the script answers "retry".
  void SetDefaultAnswer(int answer) { defaultAnswer_ = answer; }
  // Nobody can press Esc here: waits end by themselves ("connect-timeout SECONDS" in the
  // script sets the limit).
  std::optional<unsigned> UnattendedWaitSeconds() override { return waitSeconds_; }
  static constexpr unsigned kDefaultWaitSeconds = 60;
  // The path every save-file dialog gets when the script gives none (the host's --output).
  void SetSaveFileName(std::string path) { savePath_ = std::move(path); }
  // Standard error echo of message boxes and script errors (on by default).
  void SetEcho(bool echo) { echo_ = echo; }
  // Where "dump" writes (standard output by default; nullptr restores it).
  void SetDumpStream(std::ostream* out) { dumpOut_ = out; }
  // Called once a modal run has initialised its dialog and again after each action performed on
  // it, so a view that shows the dialog meanwhile can follow (null: nobody follows).
  using ActionObserver = std::function<void(Dialog& dialog, const std::string& line)>;
  void SetActionObserver(ActionObserver observer) { observer_ = std::move(observer); }

  const std::vector<ScriptedMessage>& Messages() const { return messages_; }
  void ClearMessages() { messages_.clear(); }
  // Every "dump" line written, in order.
  const std::vector<std::string>& Dumps() const { return dumps_; }
  // The script error messages printed, in order.
  const std::vector<std::string>& ScriptErrors() const { return scriptErrors_; }

  bool ValidationFailed() const { return validationFailed_; }
  bool ScriptFailed() const { return scriptFailed_; }
  // The script stopped at a choice the dialog does not offer, and the user was told plainly.
  bool UsageFailed() const { return usageFailed_; }
  bool ProofFailed() const { return proofFailed_; }

  // ShowModeless calls the dialog's OnInitDialog when it was not shown, as a window's creation
  // does; HideModeless forgets it.
  bool IsShown(const Dialog& dialog) const { return shown_.count(&dialog) != 0; }
  unsigned long RefreshCount() const { return refreshCount_; }

  // UiServices.
  int MessageBox(std::string_view text, std::string_view caption, MessageButtons buttons,
                 MessageIcon icon) override;
  std::optional<std::string> GetSaveFileName(const SaveFileRequest& request) override;
  int RunModal(Dialog& dialog) override;
  void ShowModeless(Dialog& dialog) override;
  void HideModeless(Dialog& dialog) override;
  void Refresh(Dialog& dialog) override;
  void PumpEvents() override {}
  bool IsEscapePending() override;
  // Prints "help: PATH" (with " (not installed)" when the page is missing) where dumps go.
  void ShowHelp(const std::string& path) override;
  const std::vector<std::string>& HelpPages() const { return helpPages_; }
  void ShowProof(ProofSource& source) override;

  // The visible controls of `dialog` as the "dump" action prints them (one JSON object).
  static std::string DumpJson(const Dialog& dialog);

 private:
  struct Line {
    int number = 0;
    std::string raw;     // the line as written, without its comment
    std::string action;  // lower case
    std::string rest;    // everything after the action word, trimmed
  };

  // Runs one action on `dialog`; false after a script error.
  bool Perform(Dialog& dialog, const Line& line);
  bool Select(Dialog& dialog, const Line& line, int id, std::string_view value);
  bool SetCheckBox(Dialog& dialog, const Line& line, int id, std::string_view value);
  bool Option(Dialog& dialog, const Line& line);
  bool Proof(Dialog& dialog, const Line& line);
  // Checks that `id` is a visible, enabled control of `dialog`.
  bool Usable(Dialog& dialog, const Line& line, int id);
  bool ParseId(const Line& line, std::string_view word, int& id);
  // Queues an answer or save-as line; false when `line` is neither.
  bool QueueAnswerLine(const Line& line, bool& ok);
  // Moves the answer and save-as lines at the head of the script into the queues (only while no
  // modal run is open).
  void TakeLeadingAnswers();
  void Fail(const Line& line, const std::string& what);
  // Fails `line` with the dialog's own message when it has one; false when it has none.
  bool FailPlainly(const Line& line, const Dialog::MissingChoice& missing);
  void Echo(const std::string& text);

  std::deque<Line> lines_;
  bool hasScript_ = false;
  std::deque<int> answers_;
  std::deque<std::string> savePaths_;
  std::optional<std::string> savePath_;
  int defaultAnswer_ = 0;
  unsigned waitSeconds_ = kDefaultWaitSeconds;
  bool echo_ = true;
  std::ostream* dumpOut_ = nullptr;
  ActionObserver observer_;
  bool validationFailed_ = false;
  bool scriptFailed_ = false;
  bool usageFailed_ = false;
  bool proofFailed_ = false;
  int depth_ = 0;
  // The proof the running "proof" line asks for: its options and where the sheet goes.
  struct PendingProof {
    ProofOptions options;
    std::string path;
    bool shown = false;
  };
  std::optional<PendingProof> proof_;

  std::vector<ScriptedMessage> messages_;
  std::vector<std::string> dumps_;
  std::vector<std::string> scriptErrors_;
  std::vector<std::string> helpPages_;
  std::set<const Dialog*> shown_;
  unsigned long refreshCount_ = 0;
};

// The installed services when they are the scripted view (or a view it drives), else nullptr.
ScriptedUi* CurrentScriptedUi();

}  // namespace vantor
