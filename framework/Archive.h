// The class library's archive encoding, bit for bit: little-endian 16- and 32-bit integers,
// 8-byte IEEE doubles, text with a length prefix (one byte below 255; else 0xFF and a 16-bit
// length below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length), and string arrays as a count
// (16-bit below 0xFFFF, else 0xFFFF and a 32-bit count) followed by the texts.
//
// One Archive either stores into a growing byte buffer or loads from a byte view. A loading
// archive checks every length against what is left and throws ArchiveException on truncated
// or malformed input, so a damaged file can never cause an allocation larger than itself.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Exceptions.h"

namespace vantor {

class Archive {
 public:
  enum Mode { kStore, kLoad };

  // A storing archive.
  Archive();
  // A loading archive over `data`, which must outlive the archive.
  explicit Archive(std::string_view data);

  bool IsStoring() const { return mode_ == kStore; }
  bool IsLoading() const { return mode_ == kLoad; }

  void WriteU8(uint8_t v);
  void WriteU16(uint16_t v);
  void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
  void WriteU32(uint32_t v);
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteDouble(double v);
  void WriteString(std::string_view text);
  void WriteStringArray(const std::vector<std::string>& texts);
  void WriteBytes(std::string_view bytes);

  uint8_t ReadU8();
  uint16_t ReadU16();
  int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
  uint32_t ReadU32();
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  double ReadDouble();
  std::string ReadString();
  std::vector<std::string> ReadStringArray();

  // Loading: bytes consumed and bytes left.
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return input_.size() - pos_; }
  bool AtEnd() const { return pos_ >= input_.size(); }

  // Storing: everything written so far.
  const std::string& Bytes() const { return output_; }

 private:
  void Need(std::size_t count, const char* what);

  Mode mode_;
  std::string output_;
  std::string_view input_;
  std::size_t pos_ = 0;
};

}  // namespace vantor
