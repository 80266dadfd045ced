/*
 * Sets the job's status line and refreshes the view, and asks the UI services whether Esc is
 * pending.
 */
#include "output/ProgressDlg.h"

#include "framework/UiServices.h"

namespace vantor {

CProgressDlg::CProgressDlg() : Dialog(kTemplateId) {}

void CProgressDlg::SetStatusText(std::string_view text) {
  Controls().SetText(kStatusText, text);
  Ui().Refresh(*this);
}

bool IsEscapePending() { return Ui().IsEscapePending(); }

}  // namespace vantor
