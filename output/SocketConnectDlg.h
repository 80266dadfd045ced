// The connection dialog (template 139): shown modeless while the network channel tries to
// reach its printer, with a title line ("Connecting to ...", then "Waiting for ...") and the
// printer's last status text. It handles no commands; cancelling goes through the host's abort
// procedure and Esc, which the connection loop polls.
#pragma once
#include <string>
#include <string_view>

#include "framework/Dialog.h"

namespace vantor {

class CConnectDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 139;
  static constexpr int kTitleText = 1052;
  static constexpr int kStatusText = 1053;

  explicit CConnectDlg(std::string title);
  ~CConnectDlg() override;

  void OnInitDialog() override;
  void OnCommand(int, Notify) override {}

  // Shows the dialog; it is hidden again when the object goes.
  void Show();
  void SetTitle(std::string_view text);
  void SetStatus(std::string_view text);

 private:
  std::string m_strTitle;
  bool m_bShown = false;
};

}  // namespace vantor
