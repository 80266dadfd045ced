#include "printers/Fragments.h"

#include <string>
#include <string_view>

#include "framework/Resources.h"

namespace vantor {

bool LoadFragmentText(int id, std::string& text) {
  const auto found = FindRawResource("s" + std::to_string(id));
  if (!found) return false;
  // The stored text ends at its NUL; the view already leaves the terminator out, but a text
  // with an early NUL still stops there.
  const std::string_view stored = *found;
  text.assign(stored.substr(0, stored.find('\0')));
  return true;
}

void AppendFragment(std::string& setup, int id, const char* value) {
  std::string text;
  if (!LoadFragmentText(id, text)) return;
  text += '\n';
  if (value != nullptr) {
    const auto marker = text.find("!1");
    if (marker != std::string::npos) text.replace(marker, 2, value);
  }
  setup += text;
}

}  // namespace vantor
