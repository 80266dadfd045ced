// Option rows: each puts one model choice into the main print dialog. Row i of a model maps to
// combo 1004+i with its label 1033+i, or to check box 1012+i. A model builds its rows once (in
// its first InitDialogOptions) and applies them every time it is shown.
#pragma once
#include <string>

namespace vantor {

class CBasePrinter;
class Dialog;

// Control ids of the model rows in the main print dialog.
constexpr int kFirstComboId = 1004;  // combos 1004..1011: combo rows 0..7
constexpr int kLastComboId = 1011;
constexpr int kFirstCheckId = 1012;  // check boxes 1012..1020: check rows 0..8
constexpr int kLastCheckId = 1020;
constexpr int kFirstLabelId = 1033;  // labels 1033..1040 of combo rows 0..7
constexpr int kLastLabelId = 1040;

class COptionRow {
 public:
  COptionRow() = default;
  explicit COptionRow(int nIndex) : m_nIndex(nIndex) {}
  virtual ~COptionRow() = default;

  // Puts the row into `dialog`'s controls from `model`'s current choice or check.
  virtual void Apply(Dialog& dialog, CBasePrinter& model);

  int m_nIndex = -1;
};

// A check box row: label text and the model's check `m_nIndex`.
class CCheckRow : public COptionRow {
 public:
  CCheckRow(int nIndex, int nLabelId);
  CCheckRow(int nIndex, std::string strLabel);
  void Apply(Dialog& dialog, CBasePrinter& model) override;

  std::string m_strLabel;
};

// A combo row: label text and the choices, entries separated by ";". Apply fills the combo,
// selects the model's choice ignoring case and, when the choice is not in the list, selects the
// first entry and stores its text as the choice.
class CComboRow : public COptionRow {
 public:
  CComboRow(int nIndex, int nLabelId, int nChoicesId);
  CComboRow(int nIndex, std::string strLabel, std::string strChoices);
  void Apply(Dialog& dialog, CBasePrinter& model) override;

  std::string m_strLabel;
  std::string m_strChoices;
};

}  // namespace vantor
