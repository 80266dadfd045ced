/*
 * Turns integers, doubles, texts and text arrays into a little-endian byte stream and back. The
 * wider writers are built from WriteU8 and WriteBytes, which refuse to work on a loading archive;
 * the readers check the mode and the bytes left through Need before they touch the input. Values
 * carry no type marks, so a reader must ask for them in exactly the order in which they were
 * written. All reads share one position, which only moves forward.
 */
#include "framework/Archive.h"

#include <cstring>

namespace vantor {
namespace {

// Lengths equal to these values cannot be stored in the short form, because the reader takes them
// as a sign that a wider length follows.
constexpr uint8_t kByteEscape = 0xFF;
constexpr uint16_t kWordEscape = 0xFFFF;

}  // namespace

Archive::Archive() : mode_(kStore) {}

Archive::Archive(std::string_view data) : mode_(kLoad), input_(data) {}

void Archive::WriteU8(uint8_t v) {
  if (mode_ != kStore) throw ArchiveException("archive: writing to an archive opened for reading");
  output_.push_back(static_cast<char>(v));
}

void Archive::WriteU16(uint16_t v) {
  WriteU8(static_cast<uint8_t>(v & 0xFF));
  WriteU8(static_cast<uint8_t>(v >> 8));
}

void Archive::WriteU32(uint32_t v) {
  WriteU16(static_cast<uint16_t>(v & 0xFFFF));
  WriteU16(static_cast<uint16_t>(v >> 16));
}

void Archive::WriteDouble(double v) {
  uint64_t bits;
  static_assert(sizeof bits == sizeof v);
  // Copies the bit pattern instead of converting the value, so NaNs and signed zeros keep their
  // bits. The low half goes first, as ReadDouble expects.
  std::memcpy(&bits, &v, sizeof bits);
  WriteU32(static_cast<uint32_t>(bits & 0xFFFFFFFFu));
  WriteU32(static_cast<uint32_t>(bits >> 32));
}

void Archive::WriteBytes(std::string_view bytes) {
  // Needs a mode check of its own, since it appends directly and does not pass through WriteU8.
  if (mode_ != kStore) throw ArchiveException("archive: writing to an archive opened for reading");
  output_.append(bytes.data(), bytes.size());
}

void Archive::WriteString(std::string_view text) {
  const std::size_t n = text.size();
  if (n > 0xFFFFFFFFu) throw ArchiveException("archive: text longer than 4 GB");
  // A length of 254 is stored as FE, 255 as FF FF 00, and 65,534 as FF FF FF FE FF 00 00.
  if (n < kByteEscape) {
    WriteU8(static_cast<uint8_t>(n));
  } else {
    WriteU8(kByteEscape);
    // Stops short of 0xFFFE, not just 0xFFFF, because ReadString rejects that word as a Unicode
    // mark.
    if (n < 0xFFFE) {
      WriteU16(static_cast<uint16_t>(n));
    } else {
      WriteU16(kWordEscape);
      WriteU32(static_cast<uint32_t>(n));
    }
  }
  WriteBytes(text);
}

void Archive::WriteStringArray(const std::vector<std::string>& texts) {
  const std::size_t n = texts.size();
  if (n > 0xFFFFFFFFu) throw ArchiveException("archive: too many texts in an array");
  // Unlike a text length, a count of 0xFFFE is valid in the 16-bit form; ReadStringArray treats
  // only 0xFFFF as special.
  if (n < kWordEscape) {
    WriteU16(static_cast<uint16_t>(n));
  } else {
    WriteU16(kWordEscape);
    WriteU32(static_cast<uint32_t>(n));
  }
  for (const auto& text : texts) WriteString(text);
}

void Archive::Need(std::size_t count, const char* what) {
  if (mode_ != kLoad) throw ArchiveException("archive: reading from an archive opened for writing");
  // Compares with what is left instead of adding to the position, so a huge count cannot overflow
  // the sum.
  if (count > Remaining())
    throw ArchiveException("archive: unexpected end of data at byte " + std::to_string(pos_) + " reading " + what +
                           " (" + std::to_string(count) + " bytes needed, " + std::to_string(Remaining()) +
                           " left)");
}

uint8_t Archive::ReadU8() {
  Need(1, "a byte");
  return static_cast<uint8_t>(input_[pos_++]);
}

uint16_t Archive::ReadU16() {
  Need(2, "a 16-bit integer");
  // The casts to unsigned matter: a plain char of 0x80 or more could be negative and would spoil
  // the high bits.
  const auto lo = static_cast<uint8_t>(input_[pos_]);
  const auto hi = static_cast<uint8_t>(input_[pos_ + 1]);
  pos_ += 2;
  return static_cast<uint16_t>(lo | (hi << 8));
}

uint32_t Archive::ReadU32() {
  Need(4, "a 32-bit integer");
  uint32_t v = 0;
  // Goes from the highest byte down, so the bytes 78 56 34 12 become 0x12345678.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(input_[pos_ + i]);
  pos_ += 4;
  return v;
}

double Archive::ReadDouble() {
  Need(8, "a double");
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<uint8_t>(input_[pos_ + i]);
  pos_ += 8;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::string Archive::ReadString() {
  // Remembered so that the errors below point at the length prefix, not at the place after it.
  const std::size_t start = pos_;
  uint32_t n = ReadU8();
  if (n == kByteEscape) {
    n = ReadU16();
    if (n == kWordEscape) {
      n = ReadU32();
      // The 32-bit form is also how Unicode archives mark their texts (0xFFFFFFFF or a
      // 0xFFFE word); neither is valid in this narrow-text format.
    } else if (n == 0xFFFE) {
      throw ArchiveException("archive: text at byte " + std::to_string(start) +
                             " is marked as Unicode text, which this file format never holds");
    }
  }
  // Must come before substr, which would quietly return a shorter text when the input ends early.
  if (n > Remaining())
    throw ArchiveException("archive: text at byte " + std::to_string(start) + " claims " + std::to_string(n) +
                           " characters but only " + std::to_string(Remaining()) + " bytes are left");
  std::string text(input_.substr(pos_, n));
  pos_ += n;
  return text;
}

std::vector<std::string> Archive::ReadStringArray() {
  const std::size_t start = pos_;
  uint32_t n = ReadU16();
  if (n == kWordEscape) n = ReadU32();
  // Every text takes at least its one length byte, so a count beyond what is left is damage.
  if (n > Remaining())
    throw ArchiveException("archive: text array at byte " + std::to_string(start) + " claims " +
                           std::to_string(n) + " entries but only " + std::to_string(Remaining()) +
                           " bytes are left");
  std::vector<std::string> texts;
  // The count comes from the data, so memory is reserved only after the check above has bounded
  // it.
  texts.reserve(n);
  for (uint32_t i = 0; i < n; ++i) texts.push_back(ReadString());
  return texts;
}

}  // namespace vantor
