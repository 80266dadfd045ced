/*
 * Converts between doubles and text with std::to_chars and std::from_chars, which ignore the
 * process locale. The formatters write into stack buffers. Of the parsers, ParseDecimalText takes
 * the whole text or nothing, while LeadingDecimal takes whatever number comes first.
 */
#include "framework/Numbers.h"

#include <charconv>
#include <cmath>

namespace vantor {

namespace {

std::string Chars(double value, std::chars_format format, int precision) {
  char text[400];  // fixed notation of the largest double needs 309 digits before the point
  const auto result = std::to_chars(text, text + sizeof text, value, format, precision);
  // A precision too large for the buffer gives an empty string.
  if (result.ec != std::errc()) return {};
  return std::string(text, result.ptr);
}

}  // namespace

std::string FormatGeneral(double value) { return Chars(value, std::chars_format::general, 6); }

std::string FormatFixed(double value, int decimals) {
  return Chars(value, std::chars_format::fixed, decimals);
}

std::string FormatShortest(double value) {
  // The shortest form of a double needs at most 24 characters, so no error check follows.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::optional<double> ParseDecimalText(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The pointer test refuses trailing text, as in "8.50 mm"; isfinite refuses "inf" and "nan",
  // which from_chars reads.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

double LeadingDecimal(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n' ||
                                 text[start] == '\r' || text[start] == '\f' || text[start] == '\v'))
    ++start;
  if (start < text.size() && text[start] == '+') ++start;
  double value = 0;
  // Parsing stops at the first character that does not fit: " 12mm" gives 12.
  const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0;
}

}  // namespace vantor
