/*
 * Converts a save filter by splitting it twice: ToQtNameFilters cuts it at '|' into
 * description/pattern pairs, and QtPatterns cuts each pattern list at ';' and rejoins it with
 * spaces. The pieces are views into the caller's text, which must stay valid during the call; the
 * returned strings are copies.
 */
#include "ui/qt/FileFilter.h"

namespace vantor {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // With <= a trailing separator still yields its empty last part: "a|" gives "a" and "".
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// "*.ps;*.eps" as Qt writes it: "*.ps *.eps".
std::string QtPatterns(std::string_view windowsPatterns) {
  std::string out;
  for (std::string_view pattern : Split(windowsPatterns, ';')) {
    pattern = Trim(pattern);
    if (pattern.empty()) continue;
    if (!out.empty()) out += ' ';
    out += pattern == "*.*" ? std::string("*") : std::string(pattern);
  }
  return out;
}

}  // namespace

std::vector<std::string> ToQtNameFilters(std::string_view windowsFilter) {
  std::vector<std::string> filters;
  const std::vector<std::string_view> parts = Split(windowsFilter, '|');
  // A last part without a partner is ignored. The closing "||" leaves a pair of empty parts, which
  // the empty pattern test skips.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    const std::string patterns = QtPatterns(parts[i + 1]);
    if (patterns.empty()) continue;
    std::string_view name = Trim(parts[i]);
    // Qt reads the patterns from the last parentheses, so the description's own list goes.
    const std::size_t open = name.rfind('(');
    if (open != std::string_view::npos && name.back() == ')') name = Trim(name.substr(0, open));
    if (name.empty()) filters.push_back(patterns);
    else filters.push_back(std::string(name) + " (" + patterns + ")");
  }
  return filters;
}

}  // namespace vantor
