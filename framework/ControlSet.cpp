/*
 * Keeps the controls of a dialog in a map by id and applies the list and selection rules to them.
 * Calls look a control up through Get, or through Combo when they need items, and both throw on an
 * id that does not fit, before anything changes. Mutators then raise the generation counter, which
 * tells a view to sync again. Text, items and selection are tied together here, so a change made
 * through a reference from Get bypasses both those rules and the counter.
 */
#include "framework/ControlSet.h"

#include <algorithm>

#include "framework/Exceptions.h"

namespace vantor {
namespace {

// Folds only A to Z, whatever the locale. The unsigned result makes bytes above 127 sort after all
// ASCII characters.
unsigned char Lower(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool IsListKind(ControlKind kind) { return kind == ControlKind::Combo || kind == ControlKind::List; }

// Searches the entries after `startAfter` (or from the top when it is -1 or out of range),
// wrapping around, for the first that `matches`.
template <class Match>
int SearchWrapping(const std::vector<std::string>& items, int startAfter, Match matches) {
  const int count = static_cast<int>(items.size());
  if (count == 0) return ControlSet::kError;
  // May equal count when startAfter is the last entry; the remainder below then brings it back to
  // 0.
  const int first = (startAfter < 0 || startAfter >= count) ? 0 : startAfter + 1;
  // Visits every entry once, with startAfter last: with three entries and startAfter 1 the order
  // is 2, 0, 1. A lone match is therefore found again even when the search starts from it.
  for (int n = 0; n < count; ++n) {
    const int i = (first + n) % count;
    if (matches(items[i])) return i;
  }
  return ControlSet::kError;
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  // The length test comes first so that a short text fails at once. An empty prefix matches every
  // text.
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = Lower(a[i]);
    const int cb = Lower(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // When one text begins with the other, the shorter sorts first: "Tray" comes before "Tray 2".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

ControlSet::ControlSet(const DialogTemplate& dialog) {
  int nextAnonymous = -1;
  for (const ControlTemplate& t : dialog.controls) {
    // Unnamed statics get keys of their own; a repeated id keeps its first control.
    const int id = t.id < 0 ? nextAnonymous-- : t.id;
    // Without this test Add would reset the control that already holds the id.
    if (controls_.count(id)) continue;
    ControlState& c = Add(id, t.kind);
    c.visible = !t.hidden;
    c.enabled = !t.disabled;
    c.text = t.text;
    c.sorted = t.sorted;
    c.dropDown = t.dropDown;
  }
  // Add has counted each control; a new dialog starts again from 0.
  generation_ = 0;
}

ControlState& ControlSet::Add(int id, ControlKind kind) {
  // An existing control with this id is reset to defaults in place. References stay valid when
  // other controls are added, because map nodes do not move.
  ControlState& c = controls_[id];
  c = ControlState{};
  c.id = id;
  c.kind = kind;
  ++generation_;
  return c;
}

bool ControlSet::Has(int id) const { return controls_.count(id) != 0; }

ControlState& ControlSet::Get(int id) {
  auto it = controls_.find(id);
  if (it == controls_.end()) throw FrameworkException("dialog has no control " + std::to_string(id));
  return it->second;
}

const ControlState& ControlSet::Get(int id) const {
  auto it = controls_.find(id);
  if (it == controls_.end()) throw FrameworkException("dialog has no control " + std::to_string(id));
  return it->second;
}

// Accepts list boxes as well as combos, and is the gate for the calls that work on items.
ControlState& ControlSet::Combo(int id) {
  ControlState& c = Get(id);
  if (!IsListKind(c.kind))
    throw FrameworkException("control " + std::to_string(id) + " is a " + ControlKindName(c.kind) +
                             ", not a combo or list box");
  return c;
}

const ControlState& ControlSet::Combo(int id) const {
  // The non-const lookup only reads, so dropping const here changes nothing.
  return const_cast<ControlSet*>(this)->Combo(id);
}

void ControlSet::Show(int id, bool show) {
  Get(id).visible = show;
  ++generation_;
}
bool ControlSet::IsVisible(int id) const { return Get(id).visible; }

void ControlSet::Enable(int id, bool enable) {
  Get(id).enabled = enable;
  ++generation_;
}
bool ControlSet::IsEnabled(int id) const { return Get(id).enabled; }

void ControlSet::SetText(int id, std::string_view text) {
  Get(id).text = std::string(text);
  ++generation_;
}
std::string ControlSet::GetText(int id) const { return Get(id).text; }

void ControlSet::SetCheck(int id, int state) {
  Get(id).check = state;
  ++generation_;
}
int ControlSet::GetCheck(int id) const { return Get(id).check; }

void ControlSet::ResetContent(int id) {
  ControlState& c = Combo(id);
  c.items.clear();
  c.selection = -1;
  // A combo's text mirrors its selection and goes with it; a list box keeps its own.
  if (c.kind == ControlKind::Combo) c.text.clear();
  ++generation_;
}

int ControlSet::AddString(int id, std::string_view text) {
  ControlState& c = Combo(id);
  int index = static_cast<int>(c.items.size());
  if (c.sorted) {
    // After every entry that sorts before or equal to the new one.
    auto it = std::upper_bound(c.items.begin(), c.items.end(), text,
                               [](std::string_view v, const std::string& e) { return CompareIgnoreCase(v, e) < 0; });
    index = static_cast<int>(it - c.items.begin());
  }
  c.items.insert(c.items.begin() + index, std::string(text));
  // Keeps the same entry selected: with selection 1, an insert at 1 moves it to 2. No selection
  // (-1) is below any index and stays as it is.
  if (c.selection >= index) ++c.selection;
  ++generation_;
  return index;
}

int ControlSet::InsertString(int id, int index, std::string_view text) {
  ControlState& c = Combo(id);
  const int count = static_cast<int>(c.items.size());
  // Has to precede the range check, which would reject -1. An index equal to the count is valid
  // and also appends.
  if (index == -1) index = count;
  if (index < 0 || index > count) return kError;
  c.items.insert(c.items.begin() + index, std::string(text));
  if (c.selection >= index) ++c.selection;
  ++generation_;
  return index;
}

int ControlSet::DeleteString(int id, int index) {
  ControlState& c = Combo(id);
  const int count = static_cast<int>(c.items.size());
  if (index < 0 || index >= count) return kError;
  c.items.erase(c.items.begin() + index);
  if (c.selection == index) {
    c.selection = -1;
    // In a combo that can be typed into, the text may be the user's own, so it outlives the
    // deleted entry.
    if (!c.dropDown) c.text.clear();
  } else if (c.selection > index) {
    --c.selection;
  }
  ++generation_;
  // The count was taken before the erase, so one less is what remains.
  return count - 1;
}

int ControlSet::GetCount(int id) const { return static_cast<int>(Combo(id).items.size()); }

int ControlSet::FindStringExact(int id, int startAfter, std::string_view text) const {
  return SearchWrapping(Combo(id).items, startAfter, [&](const std::string& e) { return EqualsIgnoreCase(e, text); });
}

int ControlSet::FindString(int id, int startAfter, std::string_view prefix) const {
  return SearchWrapping(Combo(id).items, startAfter,
                        [&](const std::string& e) { return StartsWithIgnoreCase(e, prefix); });
}

int ControlSet::SelectString(int id, int startAfter, std::string_view prefix) {
  const int index = FindString(id, startAfter, prefix);
  // Without a match the old selection and text stay.
  if (index == kError) return kError;
  SetCurSel(id, index);
  return index;
}

int ControlSet::SetCurSel(int id, int index) {
  ControlState& c = Combo(id);
  if (index == -1) {
    c.selection = -1;
    if (c.kind == ControlKind::Combo) c.text.clear();
    ++generation_;
    // A bad index returns the same value, so the result alone does not tell clearing from failure.
    return kError;  // as the Windows call: clearing reports -1
  }
  if (index < 0 || index >= static_cast<int>(c.items.size())) return kError;
  c.selection = index;
  c.text = c.items[index];
  ++generation_;
  return index;
}

int ControlSet::GetCurSel(int id) const { return Combo(id).selection; }

std::string ControlSet::GetLBText(int id, int index) const {
  const ControlState& c = Combo(id);
  if (index < 0 || index >= static_cast<int>(c.items.size())) return {};
  return c.items[index];
}

void ControlSet::SetRedraw(int id, bool redraw) {
  Get(id).redraw = redraw;
  ++generation_;
}

}  // namespace vantor
