// Page-device fragments: numbered PostScript texts stored as raw-data resources named "S" and the
// number. A fragment may carry one value marker "!1"; only its first occurrence is filled.
#pragma once
#include <string>

namespace vantor {

// The stored text of fragment `id` (CR LF line ends, usually a final CR) without its NUL;
// false when the module has no such fragment.
bool LoadFragmentText(int id, std::string& text);

// Appends fragment `id` to `setup`: its text with the first "!1" replaced by `value` (when
// `value` is not null), followed by one LF. A missing fragment appends nothing.
void AppendFragment(std::string& setup, int id, const char* value = nullptr);

}  // namespace vantor
