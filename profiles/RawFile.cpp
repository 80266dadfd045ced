/*
 * Opens a file by exact name or by a name differing in case, and hands out its text line by line
 * from a read-ahead buffer. ReadTextLine has Fill top up the buffer, then cuts one line or piece
 * from it; FindKey runs on top of ReadTextLine and passes the text after the key to ParseDecimal.
 * The position only moves forward, so successive FindKey calls find keys only in file order.
 */
#include "profiles/RawFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "framework/ControlSet.h"
#include "platform/Platform.h"

namespace vantor {

namespace {
constexpr std::size_t kMaxRead = 2048;
constexpr std::size_t kReadAhead = 64 * 1024;
}  // namespace

namespace {

// Profile files come from a system whose file names ignore case ("LUMO.PRO" named as "LUMO.pro"
// in a profile line); when the exact name is missing, the folder's entry that differs only in
// case is taken.
std::string FindIgnoringCase(const std::string& path) {
  namespace fs = std::filesystem;
  // The error_code overload reports a missing or unreadable path as false instead of throwing.
  std::error_code error;
  if (fs::is_regular_file(path, error)) return path;
  const fs::path wanted(path);
  const std::string name = wanted.filename().string();
  // A path ending in a separator has no file name to compare.
  if (name.empty()) return {};
  const std::string dir = wanted.has_parent_path() ? wanted.parent_path().string() : ".";
  for (const std::string& entry : platform::ListFiles(dir, name))
    if (EqualsIgnoreCase(entry, name)) return platform::JoinPath(dir, entry);
  return {};
}

}  // namespace

CRawFile::CRawFile(const std::string& path) {
  if (path.empty()) return;
  const std::string found = FindIgnoringCase(path);
  std::error_code error;
  // The look-up that ignores case compared names only, so the file type is tested here for that
  // result too.
  if (found.empty() || !std::filesystem::is_regular_file(found, error)) return;
  file_ = std::fopen(found.c_str(), "rb");
}

CRawFile::~CRawFile() {
  if (file_) std::fclose(file_);
}

void CRawFile::Fill(std::size_t count) {
  if (data_.size() - next_ >= count) return;
  // Dropping the bytes already consumed keeps the buffer from growing with the file. This moves
  // the data, so pointers into data_ taken before a Fill are no longer valid.
  data_.erase(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(next_));
  next_ = 0;
  const std::size_t have = data_.size();
  data_.resize(std::max(have + kReadAhead, count));
  const std::size_t got = std::fread(data_.data() + have, 1, data_.size() - have, file_);
  // A short read at the end of the file leaves fewer than `count` bytes; the caller has to check
  // the size again.
  data_.resize(have + got);
}

std::size_t CRawFile::ReadTextLine(char* buffer, std::size_t size) {
  if (size == 0) return 0;
  buffer[0] = '\0';
  if (!file_ || size < 2) return 0;
  const std::size_t want = std::min(size - 1, kMaxRead);
  Fill(want);
  const std::size_t got = std::min(want, data_.size() - next_);
  if (got == 0) return 0;

  // Only the bytes of this read are looked at, as if they had been read into `buffer`.
  const char* bytes = data_.data() + next_;
  std::size_t kept = got;
  std::size_t consumed = got;
  for (std::size_t i = 0; i < got; ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n' || c == '\0') {
      kept = i + 1;
      consumed = kept;
      // For "AB\r\nCD" the line kept is "AB\r" (3 bytes) while 4 are consumed, so the next call
      // starts at "CD".
      if (c == '\r' && i + 1 < got && bytes[i + 1] == '\n') consumed = kept + 1;
      break;
    }
  }
  std::memcpy(buffer, bytes, kept);
  buffer[kept] = '\0';
  next_ += consumed;
  // An empty line still consumes its line end, so 0 never means an empty line.
  return consumed;
}

long CRawFile::FindKey(const char* key) {
  char line[kLineBufferSize];
  const std::size_t keyLength = std::strlen(key);
  while (ReadTextLine(line, sizeof line) > 0) {
    if (std::strncmp(line, key, keyLength) == 0) return ParseDecimal(line + keyLength);
  }
  return -1;
}

long ParseDecimal(const char* text) {
  // strtol sets errno on overflow but does not clear it, so an old ERANGE would otherwise be taken
  // for this call's.
  errno = 0;
  const long value = std::strtol(text, nullptr, 10);
  if (errno == ERANGE) return value < 0 ? LONG_MIN : LONG_MAX;
  return value;
}

}  // namespace vantor
