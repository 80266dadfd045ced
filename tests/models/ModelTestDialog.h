// A headless main print dialog for the printer models' tests: a ControlSet holding every
// control a model touches (combos 1004-1011, check boxes 1012-1020, the media-size text 1031,
// labels 1033-1040 and the custom-size controls 1055-1059), with helpers to read them back.
#pragma once
#include <string>
#include <vector>

#include "framework/ControlSet.h"
#include "framework/Dialog.h"
#include "framework/DialogTemplate.h"
#include "printers/OptionRows.h"

namespace vantor::test {

inline DialogTemplate ModelDialogTemplate() {
  DialogTemplate t;
  t.id = 2004;
  auto add = [&t](int id, ControlKind kind) {
    ControlTemplate c;
    c.id = id;
    c.kind = kind;
    t.controls.push_back(c);
  };
  for (int id = kFirstComboId; id <= kLastComboId; ++id) add(id, ControlKind::Combo);
  for (int id = kFirstCheckId; id <= kLastCheckId; ++id) add(id, ControlKind::Check);
  add(1031, ControlKind::Static);
  for (int id = kFirstLabelId; id <= kLastLabelId; ++id) add(id, ControlKind::Static);
  add(1055, ControlKind::Edit);
  add(1056, ControlKind::Edit);
  for (int id : {1057, 1058, 1059}) add(id, ControlKind::Static);
  return t;
}

// The dialog as the models see it just before InitDialogOptions: every row control hidden.
class ModelTestDialog : public Dialog {
 public:
  ModelTestDialog() : Dialog(ModelDialogTemplate()) { HideRowControls(); }

  void HideRowControls() {
    for (int id = kFirstComboId; id <= kLastComboId; ++id) Controls().Show(id, false);
    for (int id = kFirstCheckId; id <= kLastCheckId; ++id) Controls().Show(id, false);
    for (int id = kFirstLabelId; id <= kLastLabelId; ++id) Controls().Show(id, false);
  }

  std::vector<std::string> Items(int id) const { return Controls().Get(id).items; }
  // The text of the selected entry of combo `id`, or empty without a selection.
  std::string Selected(int id) const {
    const ControlState& c = Controls().Get(id);
    return c.selection >= 0 ? c.items[c.selection] : std::string();
  }
  bool Visible(int id) const { return Controls().IsVisible(id); }
  bool Enabled(int id) const { return Controls().IsEnabled(id); }
  int Check(int id) const { return Controls().GetCheck(id); }
  ControlState* State(int id) { return &Controls().Get(id); }
};

}  // namespace vantor::test
