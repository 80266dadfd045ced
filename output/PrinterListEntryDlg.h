// The entry dialog of the network printer list (template 2001): one printer's name and
// address. OK refuses a blank or reserved name and one another listed printer already has
// (ignoring case and surrounding blanks), and asks before keeping an address that does not
// resolve.
#pragma once
#include <string>
#include <vector>

#include "framework/Dialog.h"

namespace vantor {

class CEditSocketPrinterDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 2001;
  static constexpr int kNameEdit = 2100;
  static constexpr int kAddressEdit = 2101;
  static constexpr int kHelpButton = 9;

  // `existing` is the list the name must not repeat (null: no check). On success the trimmed
  // name and the address are written back and `result` is set to 0; it is 1 from the opening
  // on, so a cancelled dialog leaves it 1.
  CEditSocketPrinterDlg(std::string& name, std::string& address, int& result,
                        const std::vector<std::string>* existing);

  void OnInitDialog() override;
  void OnCommand(int id, Notify code) override;
  void OnOK() override;

 private:
  void UpdateOkButton();
  bool IsDuplicateName(const std::string& name) const;
  bool ConfirmAddress(const std::string& address) const;

  std::string& m_rName;
  std::string& m_rAddress;
  int& m_rResult;
  const std::vector<std::string>* m_pExisting;
  std::string m_strOriginalName;  // right-trimmed: the printer being edited may keep its name
};

// Whether `address` (dotted IPv4 or host name) resolves, through the socket library; false
// when the library is missing.
bool IsResolvableAddress(const std::string& address);

// Whether two printer names are the same as the list sees it: ignoring case and blanks around.
bool IsSamePrinterName(const std::string& a, const std::string& b);
// The message id that refuses `name` as a printer name, 0 when it may be used: a name of blanks
// only, one with control characters (the list is one name a line), one that is the port combo's
// separator or its "Add/Edit Printers" entry in any case.
int PrinterNameProblem(const std::string& name);

// Blanks, tabs and line ends removed at both ends / at the right end.
std::string TrimBlanks(const std::string& text);
std::string TrimRightBlanks(const std::string& text);

}  // namespace vantor
