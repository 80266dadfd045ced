// The printing-in-progress dialog (template 2002): modeless while a job runs. Its cancel command
// (Esc) only raises the abort-requested flag, which the job flow reads before each row; channels
// raise it too (SetAbort) for failures that waiting cannot cure.
#pragma once
#include <string_view>

#include "framework/Dialog.h"

namespace vantor {

class CProgressDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 2002;
  static constexpr int kStatusText = 1051;  // status line a channel may set

  CProgressDlg();

  // Esc / Cancel: the dialog stays up, the job flow stops at the next row.
  void OnCancel() override { m_bAbort = 1; }

  void SetAbort(int abort) { m_bAbort = abort; }
  int IsAbort() const { return m_bAbort; }
  // Sets the status text control and re-syncs the view when the dialog is shown.
  void SetStatusText(std::string_view text);

  int m_bAbort = 0;
};

// True when the user has asked to stop: Esc in the progress dialog (Qt) or Ctrl-C (headless).
bool IsEscapePending();

}  // namespace vantor
