/*
 * Gives a driver its files and input pieces; the first use makes the scratch folder and later
 * calls reuse it.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace vantor::fuzz {
namespace {

std::string MakeScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantor-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  // Static because the atexit handler can capture nothing, and built before the registration so
  // that it is destroyed only after the handler has run.
  static std::string removeAtExit;
  removeAtExit = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(removeAtExit, ignored);
  });
  return pattern;
}

}  // namespace

const std::string& ScratchDir() {
  static const std::string dir = MakeScratchDir();
  return dir;
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchDir() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

void RemoveScratchFile(const std::string& name) { std::remove((ScratchDir() + "/" + name).c_str()); }

// The pieces are views, so the bytes behind `data` must outlive them. "a,,b" at "," gives "a", ""
// and "b"; empty input gives one empty piece. `separator` must not be empty, or the loop never
// advances.
std::vector<std::string_view> SplitInput(std::string_view data, std::string_view separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t at = data.find(separator);
    if (at == std::string_view::npos) break;
    pieces.push_back(data.substr(0, at));
    data.remove_prefix(at + separator.size());
  }
  pieces.push_back(data);
  return pieces;
}

}  // namespace vantor::fuzz
