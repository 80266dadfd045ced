#include "output/PrinterListEntryDlg.h"

#include <cctype>

#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "output/SocketLibrary.h"
#include "platform/Platform.h"

namespace vantor {
namespace {

constexpr int kIdsNotValidated = 53;
constexpr int kIdsValidationCaption = 92;
constexpr int kIdsNameUsed = 126;
constexpr char kHelpFile[] = "ospAddEd.html";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string TrimRightBlanks(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return text.substr(0, end);
}

std::string TrimBlanks(const std::string& text) {
  std::string right = TrimRightBlanks(text);
  std::size_t start = 0;
  while (start < right.size() && IsBlank(right[start])) ++start;
  return right.substr(start);
}

bool IsResolvableAddress(const std::string& address) {
  C_HostEnt* host = MakeHostEnt(address.c_str(), 0);
  const bool resolved = host != nullptr && host->Status() != 0;
  ReleaseHostEnt(host);
  return resolved;
}

CEditSocketPrinterDlg::CEditSocketPrinterDlg(std::string& name, std::string& address, int& result,
                                             const std::vector<std::string>* existing)
    : Dialog(kTemplateId),
      m_rName(name),
      m_rAddress(address),
      m_rResult(result),
      m_pExisting(existing),
      m_strOriginalName(TrimRightBlanks(name)) {}

void CEditSocketPrinterDlg::OnInitDialog() {
  m_rResult = 1;
  Controls().SetText(kNameEdit, m_rName);
  Controls().SetText(kAddressEdit, m_rAddress);
  Controls().Enable(kNameEdit, true);
  UpdateOkButton();
}

void CEditSocketPrinterDlg::OnCommand(int id, Notify code) {
  if ((id == kNameEdit || id == kAddressEdit) && code == Notify::EditChange) {
    UpdateOkButton();
    return;
  }
  if (id == kHelpButton && code == Notify::Clicked) {
    // A missing help file is not an error.
    Ui().ShowHelp(platform::JoinPath(platform::ModuleDir(), kHelpFile));
    return;
  }
  Dialog::OnCommand(id, code);
}

void CEditSocketPrinterDlg::UpdateOkButton() {
  Controls().Enable(IDOK, !Controls().GetText(kNameEdit).empty() && !Controls().GetText(kAddressEdit).empty());
}

bool CEditSocketPrinterDlg::IsDuplicateName(const std::string& name) const {
  if (!m_pExisting) return false;
  const std::string wanted = Upper(TrimBlanks(name));
  if (wanted == Upper(m_strOriginalName)) return false;
  for (const std::string& listed : *m_pExisting)
    if (Upper(TrimRightBlanks(listed)) == wanted) return true;
  return false;
}

bool CEditSocketPrinterDlg::ConfirmAddress(const std::string& address) const {
  if (address.empty() || IsResolvableAddress(address)) return true;
  return Ui().MessageBox(LoadString(kIdsNotValidated), LoadString(kIdsValidationCaption), MessageButtons::YesNo,
                         MessageIcon::Question) == IDYES;
}

void CEditSocketPrinterDlg::OnOK() {
  const std::string name = Controls().GetText(kNameEdit);
  const std::string address = Controls().GetText(kAddressEdit);
  // OK is disabled while either text is empty; a view that still delivers it changes nothing.
  if (TrimBlanks(name).empty() || address.empty()) return;
  if (IsDuplicateName(name)) {
    ShowMessageId(kIdsNameUsed, MessageIcon::Warning);
    return;
  }
  if (!ConfirmAddress(address)) return;
  m_rName = TrimBlanks(name);
  m_rAddress = address;
  m_rResult = 0;
  EndDialog(IDOK);
}

}  // namespace vantor
