// Number and text formats of the prolog fields.
#pragma once
#include <ctime>
#include <string>

namespace vantor {

// printf "%lg": at most six significant digits, no trailing zeros.
std::string FormatReal(double value);
std::string FormatInteger(long value);
// The string-table texts "true" and "false".
std::string FormatBoolean(bool value);

// The bytes of `text` made safe inside a PostScript string literal: backslash and parentheses
// get a backslash before them, bytes below 32 and above 127 become a backslash and three octal
// digits.
std::string EscapePostScriptString(const std::string& text);

// `text` fit for the rest of a DSC comment line: every control byte (below 32, and 127) becomes
// "?", so a line break, a form feed or an end-of-job byte in a document name cannot end the
// comment and have the printer run what follows. Other bytes are kept.
std::string CommentLineText(const std::string& text);

// "MM/DD/YY" and "H:MM:SSam" from a local time.
std::string FormatCreationDate(const std::tm& when);
std::string FormatCreationTime(const std::tm& when);

// The document name shown in the job: the text after the last backslash of the host's name.
std::string DocumentTitle(const std::string& hostName);

}  // namespace vantor
