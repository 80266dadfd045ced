// Helpers shared by the fuzz drivers: a private scratch folder per process and files in it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::fuzz {

// A folder of this process's own, made on the first call and removed at exit.
const std::string& ScratchDir();
// Writes `bytes` to ScratchDir()/name (replacing it) and returns the path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);
void RemoveScratchFile(const std::string& name);
// Splits `data` at every occurrence of `separator` (kept out of the pieces).
std::vector<std::string_view> SplitInput(std::string_view data, std::string_view separator);
inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace vantor::fuzz
