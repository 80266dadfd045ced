// The Windows user interface: dialogs as native windows (DialogWindow), message boxes with
// MessageBox, the save dialog with GetSaveFileName, Esc in the modeless dialogs. With an
// automation script the scripted view keeps deciding every answer and action, and each modal
// dialog is shown while the script drives it: the window follows every action, so the headless
// paths and the shown ones are the same.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "framework/ScriptedUi.h"
#include "framework/UiServices.h"

namespace vantor {

class DialogWindow;

class Win32Ui : public UiServices {
 public:
  Win32Ui();
  ~Win32Ui() override;
  // The scripted view whose script drives the shown dialogs from now on.
  void DriveWith(std::unique_ptr<UiServices> scripted);

  int MessageBox(std::string_view text, std::string_view caption, MessageButtons buttons,
                 MessageIcon icon) override;
  std::optional<std::string> GetSaveFileName(const SaveFileRequest& request) override;
  int RunModal(Dialog& dialog) override;
  void ShowModeless(Dialog& dialog) override;
  void HideModeless(Dialog& dialog) override;
  void Refresh(Dialog& dialog) override;
  void PumpEvents() override;
  bool IsEscapePending() override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  // A scripted run answers these as headless runs do.
  void ShowHelp(const std::string& path) override;
  std::optional<unsigned> UnattendedWaitSeconds() override;
  void ShowProof(ProofSource& source) override;
  ScriptedUi* DrivingScript() override { return Script(); }

 private:
  ScriptedUi* Script() const;
  // After a scripted action: the window follows, is painted, and is photographed when asked.
  void Follow(Dialog& dialog, const std::string& line);

  std::unique_ptr<UiServices> scripted_;
  std::map<const Dialog*, std::unique_ptr<DialogWindow>> shown_;  // modal (scripted) and modeless
  bool escapePending_ = false;
  int waitDepth_ = 0;
  int shots_ = 0;
};

// The Win32 view for the plug-in's dialogs: installed for interactive runs (no script), and for
// scripted runs when VANTORPRINT_SHOW_DIALOGS is set, so a test can watch the script at work.
void InstallWin32UiWhenWanted();

}  // namespace vantor
