// Numbers as the dialog's edits hold them: whole numbers for copies and scale, decimals for the
// separation. Text that is not a number is reported as such, so the caller can treat it as out
// of range instead of guessing a value.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// Leading and trailing blanks are allowed; values beyond the range of long saturate.
std::optional<long> ParseWholeNumber(std::string_view text);
std::optional<double> ParseDecimal(std::string_view text);
// Shortest text that reads back as `value` ("0", "2.5", "100").
std::string FormatDecimal(double value);

}  // namespace vantor
