/*
 * Lets the user add, edit and remove printers held as two parallel vectors, names and addresses.
 * The work is done on copies, and each change is also made to the list control, so a row's index
 * is also its index in both vectors. The caller's vectors change only in OnOK.
 */
#include "output/PrinterListDlg.h"

#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "output/PrinterListEntryDlg.h"

namespace vantor {
namespace {
constexpr int kIdsConfirmRemove = 57371;
constexpr int kIdsConfirmCaption = 57372;
}  // namespace

// The caller's vectors are held by reference and must outlive the dialog.
CSocketPrintersDlg::CSocketPrintersDlg(std::vector<std::string>& names, std::vector<std::string>& addresses)
    : Dialog(kTemplateId), m_rNames(names), m_rAddresses(addresses), m_names(names), m_addresses(addresses) {
  // The arrays are parallel; a damaged pair is evened out so every name has an address.
  m_addresses.resize(m_names.size());
}

void CSocketPrintersDlg::OnInitDialog() {
  FillList();
  UpdateButtons();
}

void CSocketPrintersDlg::FillList() {
  Controls().ResetContent(kList);
  for (const std::string& name : m_names) Controls().AddString(kList, name);
  m_selected.clear();
}

// Indexes outside the list are dropped, and the view shows the lowest one left: with four names,
// {2, 5} becomes {2} and row 2 is current. An empty result passes -1, meaning no current row.
void CSocketPrintersDlg::SetSelection(const std::set<int>& selected) {
  m_selected.clear();
  for (int index : selected)
    if (index >= 0 && index < static_cast<int>(m_names.size())) m_selected.insert(index);
  Controls().SetCurSel(kList, m_selected.empty() ? -1 : *m_selected.begin());
  UpdateButtons();
}

void CSocketPrintersDlg::OnCommand(int id, Notify code) {
  if (id == kList) {
    if (code == Notify::SelChange) {
      // A plain selection: the view's current entry only.
      const int current = Controls().GetCurSel(kList);
      m_selected.clear();
      if (current >= 0) m_selected.insert(current);
    } else if (code == Notify::DoubleClick) {
      OnEdit();
    }
  } else if (code == Notify::Clicked && id == kAddButton) {
    OnAdd();
  } else if (code == Notify::Clicked && id == kEditButton) {
    OnEdit();
  } else if (code == Notify::Clicked && id == kRemoveButton) {
    OnRemove();
  } else {
    Dialog::OnCommand(id, code);
  }
  // Runs after every command, so the handlers above need not update the buttons themselves.
  UpdateButtons();
}

void CSocketPrintersDlg::UpdateButtons() {
  const bool any = !m_selected.empty();
  Controls().Enable(kEditButton, any);
  Controls().Enable(kRemoveButton, any);
}

void CSocketPrintersDlg::OnAdd() {
  std::string name, address;
  // Starts nonzero so that an entry dialog which never sets it to 0 counts as not accepted, and
  // nothing is added.
  int result = 1;
  CEditSocketPrinterDlg entry(name, address, result, &m_names);
  Ui().RunModal(entry);
  if (result != 0) return;
  m_names.push_back(name);
  m_addresses.push_back(address);
  Controls().AddString(kList, name);
}

void CSocketPrintersDlg::OnEdit() {
  // Each selected printer in turn, top to bottom; the list keeps its selection.
  const std::set<int> selected = m_selected;
  for (int index : selected) {
    if (index < 0 || index >= static_cast<int>(m_names.size())) continue;
    std::string name = m_names[index];
    std::string address = m_addresses[index];
    int result = 1;
    CEditSocketPrinterDlg entry(name, address, result, &m_names);
    Ui().RunModal(entry);
    if (result != 0) continue;
    m_names[index] = name;
    m_addresses[index] = address;
    // Deleting and reinserting at the same index keeps the later indexes valid: with rows 1 and 3
    // selected, row 3 is still row 3 when its turn comes.
    Controls().DeleteString(kList, index);
    Controls().InsertString(kList, index, name);
  }
  // Needs the local copy: SetSelection clears m_selected first, which would empty its own argument
  // if m_selected were passed.
  SetSelection(selected);
}

void CSocketPrintersDlg::OnRemove() {
  if (m_selected.empty()) return;
  if (Ui().MessageBox(LoadString(kIdsConfirmRemove), LoadString(kIdsConfirmCaption), MessageButtons::YesNo,
                      MessageIcon::Question) != IDYES)
    return;
  // From the highest index down, so the indexes still to remove stay valid.
  for (auto it = m_selected.rbegin(); it != m_selected.rend(); ++it) {
    // With rows 1 and 3 selected, 3 goes first and 1 is unaffected; the other way round, old row 3
    // would have moved to 2.
    const int index = *it;
    Controls().DeleteString(kList, index);
    m_names.erase(m_names.begin() + index);
    m_addresses.erase(m_addresses.begin() + index);
  }
  m_selected.clear();
  Controls().SetCurSel(kList, -1);
}

void CSocketPrintersDlg::OnOK() {
  // Both vectors are replaced together, so the caller gets equal lengths back even if the
  // originals differed.
  m_rNames = m_names;
  m_rAddresses = m_addresses;
  EndDialog(IDOK);
}

}  // namespace vantor
