// The network printer list (template 2000): the names the user gave the printers, with Add,
// Edit and Remove. The dialog works on copies of the channel's two parallel arrays (names and
// addresses) and writes them back only on OK; Esc discards the changes.
#pragma once
#include "framework/Export.h"
#include <set>
#include <string>
#include <vector>

#include "framework/Dialog.h"

namespace vantor {

class VNTR_SHARED CSocketPrintersDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 2000;
  static constexpr int kList = 2200;
  static constexpr int kAddButton = 2300;
  static constexpr int kRemoveButton = 2301;
  static constexpr int kEditButton = 2302;

  CSocketPrintersDlg(std::vector<std::string>& names, std::vector<std::string>& addresses);

  void OnInitDialog() override;
  void OnCommand(int id, Notify code) override;
  void OnOK() override;

  // The list takes several selected entries (extended selection). A plain selection reaches
  // the dialog as the list's SelChange with its current entry; a view that lets the user select
  // several entries sets them all here instead.
  void SetSelection(const std::set<int>& selected);
  const std::set<int>& Selection() const { return m_selected; }

  const std::vector<std::string>& Names() const { return m_names; }
  const std::vector<std::string>& Addresses() const { return m_addresses; }

 private:
  void OnAdd();
  void OnEdit();
  void OnRemove();
  void UpdateButtons();
  void FillList();

  std::vector<std::string>& m_rNames;
  std::vector<std::string>& m_rAddresses;
  std::vector<std::string> m_names;
  std::vector<std::string> m_addresses;
  std::set<int> m_selected;
};

}  // namespace vantor
