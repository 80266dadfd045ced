// CRawFile: a profile file opened for binary reading, read one text line at a time. Lines end
// at CR, LF, CR LF or NUL; a line longer than the caller's buffer arrives in pieces. Reading
// never needs more memory than one buffer, whatever the file holds.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace vantor {

class CRawFile {
 public:
  // Opens `path` (regular files only, so a device or pipe never blocks the reader); when no
  // file has exactly that name, one whose name differs only in letter case.
  explicit CRawFile(const std::string& path);
  ~CRawFile();
  CRawFile(const CRawFile&) = delete;
  CRawFile& operator=(const CRawFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }

  // Reads up to min(size - 1, 2048) bytes and keeps the characters up to and including the
  // first CR, LF or NUL (a CR directly followed by LF consumes the LF without keeping it);
  // `buffer` is NUL-terminated. Returns the bytes consumed, 0 at the end of the file.
  std::size_t ReadTextLine(char* buffer, std::size_t size);

  // Reads lines until one begins with `key` and returns the decimal number after the key, or
  // -1 when no line begins with it.
  long FindKey(const char* key);

  // Line buffer size of every reader of profile files.
  static constexpr std::size_t kLineBufferSize = 2047;

 private:
  // Makes at least `count` bytes available from `next_` unless the file ends first.
  void Fill(std::size_t count);

  std::FILE* file_ = nullptr;
  std::vector<char> data_;  // bytes read ahead of the current position
  std::size_t next_ = 0;    // current position inside data_
};

// The decimal number at the start of `text` (leading blanks and a sign allowed, 0 when there is
// none), limited to the range of long.
long ParseDecimal(const char* text);

}  // namespace vantor
