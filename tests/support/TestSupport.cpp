/*
 * File, folder and quoting helpers for the tests. Each temporary folder is recorded in one
 * process-wide list, whose destructor deletes them all at normal exit.
 */
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vantor::test {
namespace {

struct TempDirs {
  std::vector<std::filesystem::path> dirs;
  ~TempDirs() {
    // Setting the variable to any value, even an empty one, keeps the folders.
    if (std::getenv("VANTOR_KEEP_TEMP")) return;
    // The error code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    for (const auto& d : dirs) std::filesystem::remove_all(d, ec);
  }
};
TempDirs& Dirs() {
  static TempDirs dirs;
  return dirs;
}

}  // namespace

std::string MakeTempDir(const std::string& hint) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base ? base : "/tmp") + "/vantor-" + hint + "-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable, terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  Dirs().dirs.emplace_back(buf.data());
  return buf.data();
}

// A missing file and an empty one both give an empty string.
std::string ReadFileOrEmpty(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileOrDie(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string SourceDir() { return VANTOR_SOURCE_DIR; }
std::string BinDir() { return VANTOR_BIN_DIR; }

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // For example, it's becomes 'it'\''s', and empty text becomes ''.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace vantor::test
