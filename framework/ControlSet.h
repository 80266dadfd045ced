// The run-time state of one dialog's controls, independent of any toolkit: for each control its
// visibility, enabled state, text, check state and, for combo and list boxes, the items and the
// selection. Dialog logic and printer models change controls only through this class; a view
// (Qt or scripted) mirrors it.
//
// Combo boxes follow the Windows rules the system depends on:
// - FindStringExact compares whole entries ignoring case;
// - SelectString selects the first entry that begins with the text, ignoring case;
// - both search from the entry after `startAfter` (-1: from the top) and wrap around;
// - a sorted combo inserts each AddString entry in order (ignoring case); InsertString never sorts;
// - an index out of range gives kError (-1) and changes nothing.
#pragma once
#include "framework/Export.h"
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/DialogTemplate.h"

namespace vantor {

struct ControlState {
  int id = -1;
  ControlKind kind = ControlKind::Static;
  bool visible = true;
  bool enabled = true;
  std::string text;  // window text; for a combo the text of its selection (or typed text)
  int check = 0;     // check boxes: 0, 1 or 2
  std::vector<std::string> items;  // combo and list boxes
  int selection = -1;
  bool sorted = false;
  bool dropDown = false;  // a combo whose entry can be typed into
  bool redraw = true;
};

class VNTR_SHARED ControlSet {
 public:
  static constexpr int kError = -1;

  ControlSet() = default;
  // One control per template control (static controls with id -1 are kept under their index
  // as negative ids -1, -2, ... so every control has a key).
  explicit ControlSet(const DialogTemplate& dialog);

  ControlState& Add(int id, ControlKind kind);
  bool Has(int id) const;
  // Throws FrameworkException for an unknown id: a wrong id is a programming error.
  ControlState& Get(int id);
  const ControlState& Get(int id) const;
  // Every control in ascending id order.
  const std::map<int, ControlState>& All() const { return controls_; }

  void Show(int id, bool show);
  bool IsVisible(int id) const;
  void Enable(int id, bool enable);
  bool IsEnabled(int id) const;
  void SetText(int id, std::string_view text);
  std::string GetText(int id) const;
  void SetCheck(int id, int state);
  int GetCheck(int id) const;

  // Combo and list boxes.
  void ResetContent(int id);
  int AddString(int id, std::string_view text);              // index of the new entry
  int InsertString(int id, int index, std::string_view text);  // index -1 appends
  int DeleteString(int id, int index);                       // entries left, or kError
  int GetCount(int id) const;
  int FindStringExact(int id, int startAfter, std::string_view text) const;
  int FindString(int id, int startAfter, std::string_view prefix) const;
  int SelectString(int id, int startAfter, std::string_view prefix);  // index selected or kError
  int SetCurSel(int id, int index);  // -1 clears the selection; out of range gives kError
  int GetCurSel(int id) const;
  std::string GetLBText(int id, int index) const;  // empty for a bad index
  void SetRedraw(int id, bool redraw);

  // Counts every change; views compare it to know when to re-sync.
  unsigned long Generation() const { return generation_; }

 private:
  ControlState& Combo(int id);
  const ControlState& Combo(int id) const;

  std::map<int, ControlState> controls_;
  unsigned long generation_ = 0;
};

// ASCII case-insensitive comparisons, as the combo rules and the models use them.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
int CompareIgnoreCase(std::string_view a, std::string_view b);

}  // namespace vantor
