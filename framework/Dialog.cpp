/*
 * Builds a dialog's controls from its template and sends clicks on the two closing buttons to OnOK
 * or OnCancel.
 */
#include "framework/Dialog.h"

#include <utility>

namespace vantor {

Dialog::Dialog(int templateId) : Dialog(LoadDialogTemplate(templateId)) {}

// The controls are built from the member, not from the moved-out parameter, so template_ must stay
// declared before controls_.
Dialog::Dialog(DialogTemplate dialogTemplate)
    : template_(std::move(dialogTemplate)), controls_(template_) {}

void Dialog::OnCommand(int id, Notify code) {
  if (code != Notify::Clicked) return;
  if (id == IDOK) OnOK();
  else if (id == IDCANCEL) OnCancel();
}

}  // namespace vantor
