#include "ui/DialogNumbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "framework/Numbers.h"

namespace vantor {

namespace {

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::optional<long> ParseWholeNumber(std::string_view text) {
  const std::string t = Trimmed(text);
  if (t.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (*end != '\0') return std::nullopt;
  return v;  // strtol saturates at LONG_MIN / LONG_MAX, which the range checks then clamp
}

std::optional<double> ParseDecimal(std::string_view text) {
  return ParseDecimalText(Trimmed(text));
}

std::string FormatDecimal(double value) {
  // Fixed notation with the fewest decimals that read back exactly; a value that needs more
  // than 15 (or is huge) falls back to the shortest exact form.
  if (std::fabs(value) < 1e15) {
    for (int decimals = 0; decimals <= 15; ++decimals) {
      std::string text = FormatFixed(value, decimals);
      if (ParseDecimalText(text) == value) return text;
    }
  }
  return FormatShortest(value);
}

}  // namespace vantor
