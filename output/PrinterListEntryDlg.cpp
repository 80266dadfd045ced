/*
 * Edits one printer's name and address and supplies the text and address checks this needs. While
 * the user types, only the OK button follows the two texts; the full tests run in OnOK, ending
 * with the address lookup, which may need the user's answer. The caller's strings are written
 * after the last test has passed, together with result 0, so an earlier return from OnOK leaves
 * them unchanged and the dialog open.
 */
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
constexpr int kIdsSeparator = 93;
constexpr int kIdsEditPrinters = 94;
constexpr int kIdsNameMissing = 57373;
constexpr int kIdsNameReserved = 57374;
constexpr int kIdsNameControl = 57375;
constexpr char kHelpFile[] = "ospAddEd.html";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Upper(std::string text) {
  // The cast to unsigned char matters: toupper is undefined for negative values, which bytes above
  // 0x7F have where char is signed.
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
  // An all-blank text is already empty here, so the loop ends at once and substr(0) gives an empty
  // string.
  std::size_t start = 0;
  while (start < right.size() && IsBlank(right[start])) ++start;
  return right.substr(start);
}

// " Laser 1" and "LASER 1 " both become "LASER 1" and so count as one name.
bool IsSamePrinterName(const std::string& a, const std::string& b) {
  return Upper(TrimBlanks(a)) == Upper(TrimBlanks(b));
}

bool IsReservedPrinterName(const std::string& name) {
  // The port combo lists the printers above these two entries; a printer named like one of them
  // would be chosen in its place (the combo's search ignores case).
  return IsSamePrinterName(name, LoadString(kIdsEditPrinters)) || IsSamePrinterName(name, LoadString(kIdsSeparator));
}

bool HasControlCharacters(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

int PrinterNameProblem(const std::string& name) {
  if (TrimBlanks(name).empty()) return kIdsNameMissing;
  // The trimmed name is tested because that is what OnOK stores: a tab or line end after the name
  // passes and is dropped, while one inside it is refused.
  if (HasControlCharacters(TrimBlanks(name))) return kIdsNameControl;
  if (IsReservedPrinterName(name)) return kIdsNameReserved;
  return 0;
}

bool IsResolvableAddress(const std::string& address) {
  C_HostEnt* host = MakeHostEnt(address.c_str(), 0);
  const bool resolved = host != nullptr && host->Status() != 0;
  // The status has to be read before this call, since giving back the last use unloads the
  // library. A null host is accepted, so both outcomes share this path.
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
  // A name of blanks only is no name.
  Controls().Enable(IDOK, !TrimBlanks(Controls().GetText(kNameEdit)).empty() &&
                              !TrimBlanks(Controls().GetText(kAddressEdit)).empty());
}

bool CEditSocketPrinterDlg::IsDuplicateName(const std::string& name) const {
  if (!m_pExisting) return false;
  // The list may still hold the printer's old name, so keeping it, or changing only its case as
  // from "Lab" to "LAB", is no duplicate. This test must come before the loop, which would find
  // the old entry.
  if (IsSamePrinterName(name, m_strOriginalName)) return false;
  for (const std::string& listed : *m_pExisting)
    if (IsSamePrinterName(listed, name)) return true;
  return false;
}

bool CEditSocketPrinterDlg::ConfirmAddress(const std::string& address) const {
  // The question below is asked only when the lookup fails. That includes a socket library that
  // cannot be loaded, so the user can still keep an address nobody could check.
  if (address.empty() || IsResolvableAddress(address)) return true;
  return Ui().MessageBox(LoadString(kIdsNotValidated), LoadString(kIdsValidationCaption), MessageButtons::YesNo,
                         MessageIcon::Question) == IDYES;
}

void CEditSocketPrinterDlg::OnOK() {
  const std::string name = Controls().GetText(kNameEdit);
  const std::string address = Controls().GetText(kAddressEdit);
  // OK is disabled while either text is empty; a view that still delivers it is told why.
  if (const int problem = PrinterNameProblem(name)) {
    ShowMessageId(problem, MessageIcon::Warning);
    return;
  }
  if (TrimBlanks(address).empty()) return;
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
