/*
 * Shows the connection dialog and keeps its two texts current; m_bShown records that Show has run,
 * so texts set earlier reach the controls without a refresh and the destructor hides only a dialog
 * that was shown.
 */
#include "output/SocketConnectDlg.h"

#include "framework/UiServices.h"

namespace vantor {

CConnectDlg::CConnectDlg(std::string title) : Dialog(kTemplateId), m_strTitle(std::move(title)) {}

CConnectDlg::~CConnectDlg() {
  if (m_bShown) Ui().HideModeless(*this);
}

void CConnectDlg::OnInitDialog() { Controls().SetText(kTitleText, m_strTitle); }

void CConnectDlg::Show() {
  Controls().SetText(kTitleText, m_strTitle);
  Ui().ShowModeless(*this);
  m_bShown = true;
  Ui().Refresh(*this);
}

void CConnectDlg::SetTitle(std::string_view text) {
  m_strTitle = std::string(text);
  Controls().SetText(kTitleText, text);
  if (m_bShown) Ui().Refresh(*this);
}

void CConnectDlg::SetStatus(std::string_view text) {
  Controls().SetText(kStatusText, text);
  if (m_bShown) Ui().Refresh(*this);
}

}  // namespace vantor
