// The behaviour of one dialog, whatever shows it. A dialog owns its ControlSet (built from its
// template); a view mirrors the controls and forwards the user's actions to OnCommand, exactly
// as a click or a keystroke would reach the handler. Nothing here knows a toolkit.
#pragma once
#include "framework/Export.h"
#include "framework/ControlSet.h"
#include "framework/DialogTemplate.h"

#include <string>
#include <string_view>

namespace vantor {

// Dialog results, as the Windows dialog manager gives them.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// What happened to a control.
enum class Notify {
  Clicked,     // button or check box pressed
  SelChange,   // combo or list selection changed by the user
  EditChange,  // edit text changed by the user
  KillFocus,   // the control lost the keyboard focus
  DoubleClick  // list entry double-clicked
};

class VNTR_SHARED Dialog {
 public:
  // The embedded template `templateId`; throws FrameworkException when the module has none.
  explicit Dialog(int templateId);
  // A dialog whose controls come from `dialogTemplate` (tests build one in code and may add
  // controls through Controls().Add).
  explicit Dialog(DialogTemplate dialogTemplate);
  virtual ~Dialog() = default;

  int TemplateId() const { return template_.id; }
  const DialogTemplate& Template() const { return template_; }
  ControlSet& Controls() { return controls_; }
  const ControlSet& Controls() const { return controls_; }

  // Called once when the dialog opens, before it is shown.
  virtual void OnInitDialog() {}
  // A user action on control `id`. The default ends the dialog for IDOK and IDCANCEL buttons.
  virtual void OnCommand(int id, Notify code);
  // The OK button (id 1): validate and EndDialog(IDOK); the default just ends.
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // True for a dialog that answers the views' IDPROOF command with a proof of its job.
  virtual bool OffersProof() const { return false; }

  // What a user is told when an automated run names something this dialog does not offer:
  // `text` for the user (empty: the dialog has nothing better than the script's own error), and
  // whether the mistake is the caller's (a usage error) rather than a missing service.
  struct MissingChoice {
    std::string text;
    bool usage = true;
  };
  // Combo `id` has no entry `value`.
  virtual MissingChoice DescribeMissingEntry(int id, std::string_view value) const {
    (void)id, (void)value;
    return {};
  }
  // No option row is labelled `label`.
  virtual MissingChoice DescribeMissingOption(std::string_view label) const {
    (void)label;
    return {};
  }

  void EndDialog(int result) {
    ended_ = true;
    result_ = result;
  }
  bool IsEnded() const { return ended_; }
  int Result() const { return result_; }
  // Lets a dialog be run again.
  void Reopen() { ended_ = false; }

 private:
  DialogTemplate template_;
  ControlSet controls_;
  bool ended_ = false;
  int result_ = IDCANCEL;
};

}  // namespace vantor
