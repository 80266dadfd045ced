// The about box (dialog template 2003): the version line from the string table, the publisher
// notice and an OK button.
#pragma once
#include "framework/Dialog.h"

namespace vantor {

class CAboutDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 2003;
  static constexpr int kVersionText = -1;  // the centred static that shows the version

  CAboutDlg();

  // Puts the version text into its static control.
  void OnInitDialog() override;
};

}  // namespace vantor
