// Turning the prolog template into the bytes that start every job.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "postscript/PrologFieldTable.h"

namespace vantor {

constexpr size_t kPaletteBlockSize = 769;

// The palette as the prolog's ReadLUT reads it: red, green and blue of each of the 256
// entries, then one CR.
std::string BuildPaletteBlock(const uint8_t red[256], const uint8_t green[256], const uint8_t blue[256]);
// The same 768 bytes for a channel that carries 7-bit text only (where a raw byte 0x04 would
// end the job): two hexadecimal digits a byte, 16 lines of 96 digits, each ended by a CR. The
// prolog's ReadLUT reads it with readhexstring when the image data is ASCII85.
std::string BuildHexPaletteBlock(const uint8_t red[256], const uint8_t green[256], const uint8_t blue[256]);

// One pass over `templ` up to its end or a NUL byte: LF becomes CR LF, "^~" the palette block
// (when given), "^" and any other code the field table's entry of that code, every other byte
// itself. The result grows as needed, so long field texts are never cut.
std::string SubstitutePrologTemplate(std::string_view templ, const PrologFieldTable& fields,
                                     const std::string* palette);

// The same over the module's "PSPROLOG" resource.
std::string BuildProlog(const PrologFieldTable& fields, const std::string* palette);

}  // namespace vantor
