/*
 * Turns numbers, times and strings into text for the prolog fields. The functions keep no state
 * and return new strings. String literals and comment lines are treated differently: a literal can
 * carry a control byte as an octal escape, while a comment line has no escapes, so the byte is
 * replaced.
 */
#include "postscript/PrologText.h"

#include <cstdio>

#include "framework/Numbers.h"
#include "framework/Resources.h"
#include "postscript/PostScriptStrings.h"

namespace vantor {

std::string FormatReal(double value) { return FormatGeneral(value); }

std::string FormatInteger(long value) { return std::to_string(value); }

std::string FormatBoolean(bool value) {
  return LoadString(value ? kStringTrue : kStringFalse);
}

std::string EscapePostScriptString(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '(' || c == ')') {
      out += '\\';
      out += c;
    } else if (byte < 32 || byte > 127) {
      out += '\\';
      // Always three digits, so a digit that follows in the text cannot be read as part of the
      // escape. Byte 233 gives 3, 5, 1: "\351".
      out += static_cast<char>('0' + (byte >> 6));
      out += static_cast<char>('0' + ((byte >> 3) & 7));
      out += static_cast<char>('0' + (byte & 7));
    } else {
      out += c;
    }
  }
  return out;
}

std::string CommentLineText(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = '?';
  }
  return out;
}

std::string FormatCreationDate(const std::tm& when) {
  char text[32];
  // tm_mon counts from 0 and tm_year from 1900, so 124 prints as 24; the second modulo keeps years
  // before 1900 from going negative.
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", when.tm_mon + 1, when.tm_mday,
                ((when.tm_year % 100) + 100) % 100);
  return text;
}

std::string FormatCreationTime(const std::tm& when) {
  const bool pm = when.tm_hour >= 12;
  const int hour = when.tm_hour > 12 ? when.tm_hour - 12 : when.tm_hour;
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d%s", hour, when.tm_min, when.tm_sec, pm ? "pm" : "am");
  return text;
}

std::string DocumentTitle(const std::string& hostName) {
  const size_t slash = hostName.rfind('\\');
  // A name that ends in a backslash gives an empty title.
  return slash == std::string::npos ? hostName : hostName.substr(slash + 1);
}

}  // namespace vantor
