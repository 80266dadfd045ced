/*
 * Finds strings, raw resources and dialog templates by binary search in the generated tables. Each
 * search relies on its table's sort order; raw names must be ordered by unsigned byte, as
 * CompareUpper compares them.
 */
#include "framework/Resources.h"

#include <algorithm>
#include <cctype>

#include "framework/ResourceData.h"

namespace vantor {
namespace {

using resdata::kDialogCount;
using resdata::kDialogs;
using resdata::kRaw;
using resdata::kRawCount;
using resdata::kStringCount;
using resdata::kStrings;

const resdata::StringResource* FindString(int id) {
  const auto* end = kStrings + kStringCount;
  const auto* it = std::lower_bound(kStrings, end, id, [](const auto& s, int v) { return s.id < v; });
  // For an absent id lower_bound stops at the next higher one, hence the equality test.
  return it != end && it->id == id ? it : nullptr;
}

// Names are stored upper case; compare the lookup name upper-cased without allocating.
int CompareUpper(const char* stored, std::string_view name) {
  for (size_t i = 0;; ++i) {
    const int a = static_cast<unsigned char>(stored[i]);
    // Past its end the name counts as 0, so a prefix sorts first: stored "AB" against "abc" gives
    // 0 - 'C', a negative result.
    const int b = i < name.size() ? std::toupper(static_cast<unsigned char>(name[i])) : 0;
    if (a != b || a == 0) return a - b;
  }
}

}  // namespace

std::string LoadString(int id) {
  const auto* s = FindString(id);
  return s ? std::string(s->text, s->size) : std::string();
}

// Tells a missing id from an empty text, which LoadString returns alike.
bool HasString(int id) { return FindString(id) != nullptr; }

std::optional<std::string_view> FindRawResource(std::string_view name) {
  // CompareUpper would take an embedded NUL for the end of the name and match on the part before
  // it.
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  const auto* end = kRaw + kRawCount;
  const auto* it = std::lower_bound(kRaw, end, name, [](const auto& r, std::string_view n) {
    return CompareUpper(r.name, n) < 0;
  });
  if (it == end || CompareUpper(it->name, name) != 0) return std::nullopt;
  return std::string_view(it->data, it->size);
}

std::optional<std::string_view> FindDialogText(int id) {
  const auto* end = kDialogs + kDialogCount;
  const auto* it = std::lower_bound(kDialogs, end, id, [](const auto& d, int v) { return d.id < v; });
  if (it == end || it->id != id) return std::nullopt;
  return std::string_view(it->text, it->size);
}

}  // namespace vantor
