// Numbers as text, the same on every machine: a decimal point whatever the process locale
// (the dialog toolkit and some hosts switch it to a comma locale, and a job, the settings
// files and the dialog must read and write the same text everywhere).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// printf "%lg" in the C locale: at most six significant digits, no trailing zeros.
std::string FormatGeneral(double value);
// printf "%.*f" in the C locale.
std::string FormatFixed(double value, int decimals);
// The shortest text that reads back as exactly `value` ("0", "2.5", "100").
std::string FormatShortest(double value);

// A decimal number with a point ("8.50", "-3", ".5", "1e3"), with an optional leading "+" and
// nothing else around it: no blanks, no comma. No value for anything else or for a result
// that is not finite.
std::optional<double> ParseDecimalText(std::string_view text);
// As atof in the C locale: the longest number at the start of `text` after blanks, 0 when
// there is none.
double LeadingDecimal(std::string_view text);

}  // namespace vantor
