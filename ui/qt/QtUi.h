// The desktop user interface: message boxes, the save-file dialog, modal and modeless dialog
// runs through DialogView, the wait cursor, and Esc in the modeless dialogs (the progress and
// connect dialogs say "Press ESC to Cancel"). Needs a QApplication. This header keeps Qt out of
// its includers.
#pragma once
#include <functional>
#include <map>
#include <memory>

#include "framework/UiServices.h"

class QDialog;

namespace vantor {

class DialogView;

class QtUi : public UiServices {
 public:
  QtUi();
  ~QtUi() override;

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
  // Renders at the screen's proof resolution with the wait cursor up, then shows the proof
  // window, or a message box when there is no proof (Ghostscript missing, the job failed).
  void ShowProof(ProofSource& source) override;
  // Called with each proof window before it is shown modally (tests look at it there).
  void SetProofWindowListener(std::function<void(QDialog&)> listener) { proofListener_ = std::move(listener); }

  // The window of a shown modeless dialog, or null.
  DialogView* ModelessView(const Dialog& dialog) const;

 private:
  std::map<const Dialog*, std::unique_ptr<DialogView>> modeless_;
  std::function<void(QDialog&)> proofListener_;
  bool escapePending_ = false;
  int waitDepth_ = 0;
};

}  // namespace vantor
