/*
 * Expands the prolog template into job text, splicing in field texts and an optional palette. The
 * palette is built beforehand by one of the two builders, raw or hexadecimal, and passed by
 * pointer, null when there is none. BuildProlog only finds the resource; the substitution works on
 * whatever text it is given.
 */
#include "postscript/PrologTemplate.h"

#include <stdexcept>

#include "framework/Resources.h"

namespace vantor {

std::string BuildPaletteBlock(const uint8_t red[256], const uint8_t green[256], const uint8_t blue[256]) {
  std::string block;
  block.reserve(kPaletteBlockSize);
  for (int i = 0; i < 256; ++i) {
    block += static_cast<char>(red[i]);
    block += static_cast<char>(green[i]);
    block += static_cast<char>(blue[i]);
  }
  // 256 x 3 colour bytes plus this CR make the 769 bytes of kPaletteBlockSize.
  block += '\r';
  return block;
}

std::string BuildHexPaletteBlock(const uint8_t red[256], const uint8_t green[256], const uint8_t blue[256]) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  constexpr int kEntriesPerLine = 16;
  std::string block;
  block.reserve(256 * 6 + 256 / kEntriesPerLine);
  for (int i = 0; i < 256; ++i) {
    for (uint8_t byte : {red[i], green[i], blue[i]}) {
      block += kDigits[byte >> 4];
      block += kDigits[byte & 15];
    }
    // Entries 15, 31 and so on to 255 close a line, so the last line gets its CR too: 1536 digits
    // + 16 CRs = 1552 bytes.
    if (i % kEntriesPerLine == kEntriesPerLine - 1) block += '\r';
  }
  return block;
}

std::string SubstitutePrologTemplate(std::string_view templ, const PrologFieldTable& fields,
                                     const std::string* palette) {
  std::string out;
  out.reserve(templ.size() + templ.size() / 16 + kPaletteBlockSize + 1024);
  for (size_t i = 0; i < templ.size() && templ[i] != '\0'; ++i) {
    const char c = templ[i];
    if (c == '\n') {
      out += "\r\n";
    } else if (c == '^') {
      if (++i == templ.size() || templ[i] == '\0') break;  // a caret at the very end writes nothing
      const char code = templ[i];
      if (code == '~') {
        if (palette) out += *palette;
      } else if (PrologFieldTable::IsFieldCode(code)) {
        // Inserted text is not scanned again: a caret or LF inside a field stays as it is. A code
        // outside the table is dropped with its caret.
        out += fields[code];
      }
    } else {
      out += c;
    }
  }
  return out;
}

std::string BuildProlog(const PrologFieldTable& fields, const std::string* palette) {
  const auto templ = FindRawResource("PSPROLOG");
  if (!templ) throw std::logic_error("the module has no PSPROLOG resource");
  return SubstitutePrologTemplate(*templ, fields, palette);
}

}  // namespace vantor
