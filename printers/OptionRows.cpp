#include "printers/OptionRows.h"

#include "framework/ControlSet.h"
#include "framework/Dialog.h"
#include "framework/Resources.h"
#include "printers/BasePrinter.h"

namespace vantor {

namespace {

// Only rows 0 to 7 have a combo and a label; rows 0 to 8 have a check box.
bool HasComboControls(int index) { return index >= 0 && index <= kLastComboId - kFirstComboId; }
bool HasCheckControl(int index) { return index >= 0 && index <= kLastCheckId - kFirstCheckId; }

}  // namespace

void COptionRow::Apply(Dialog&, CBasePrinter&) {}

CCheckRow::CCheckRow(int nIndex, int nLabelId) : COptionRow(nIndex), m_strLabel(LoadString(nLabelId)) {}

CCheckRow::CCheckRow(int nIndex, std::string strLabel)
    : COptionRow(nIndex), m_strLabel(std::move(strLabel)) {}

void CCheckRow::Apply(Dialog& dialog, CBasePrinter& model) {
  if (!HasCheckControl(m_nIndex)) return;
  ControlSet& controls = dialog.Controls();
  const int id = kFirstCheckId + m_nIndex;
  if (!controls.Has(id)) return;
  controls.SetText(id, m_strLabel);
  controls.SetCheck(id, model.m_nCheck[m_nIndex]);
  controls.Enable(id, true);
  controls.Show(id, true);
}

CComboRow::CComboRow(int nIndex, int nLabelId, int nChoicesId)
    : COptionRow(nIndex), m_strLabel(LoadString(nLabelId)), m_strChoices(LoadString(nChoicesId)) {}

CComboRow::CComboRow(int nIndex, std::string strLabel, std::string strChoices)
    : COptionRow(nIndex), m_strLabel(std::move(strLabel)), m_strChoices(std::move(strChoices)) {}

void CComboRow::Apply(Dialog& dialog, CBasePrinter& model) {
  if (!HasComboControls(m_nIndex)) return;
  ControlSet& controls = dialog.Controls();
  const int comboId = kFirstComboId + m_nIndex;
  const int labelId = kFirstLabelId + m_nIndex;
  if (!controls.Has(comboId)) return;
  if (controls.Has(labelId)) controls.SetText(labelId, m_strLabel);

  controls.SetRedraw(comboId, false);
  controls.ResetContent(comboId);
  // Entries are taken as they stand (not trimmed); empty ones are skipped.
  std::size_t start = 0;
  while (start <= m_strChoices.size()) {
    std::size_t end = m_strChoices.find(';', start);
    if (end == std::string::npos) end = m_strChoices.size();
    if (end > start) controls.AddString(comboId, m_strChoices.substr(start, end - start));
    start = end + 1;
  }
  controls.SetRedraw(comboId, true);

  // The stored choice is kept when the list holds it in any letter case; a choice the list
  // does not hold (an old settings file, another model's value) becomes the first entry.
  std::string& choice = model.m_strChoice[m_nIndex];
  const int found = controls.FindStringExact(comboId, -1, choice);
  if (found != ControlSet::kError) {
    controls.SetCurSel(comboId, found);
  } else if (controls.GetCount(comboId) > 0) {
    controls.SetCurSel(comboId, 0);
    choice = controls.GetLBText(comboId, 0);
  }

  controls.Enable(comboId, true);
  controls.Show(comboId, true);
  if (controls.Has(labelId)) {
    controls.Enable(labelId, true);
    controls.Show(labelId, true);
  }
}

}  // namespace vantor
