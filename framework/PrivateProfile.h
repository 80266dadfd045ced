// Private-profile files: "[section]" headers and "key=value" lines, as the Windows profile
// functions read and write them. Section and key names compare ignoring case; values are
// trimmed of surrounding blanks; a missing file, section or key gives the default.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vantor {

// Longest private-profile file read or rewritten; longer ones count as damaged.
constexpr std::size_t kMaxPrivateProfileBytes = 1 << 20;

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string& path);
// The same lookup in a file's text already read.
std::string GetProfileString(std::string_view data, std::string_view section, std::string_view key,
                             std::string_view defaultValue);
// The leading decimal integer of the value (0 when it has none), or the default when missing.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::string& path);
// Sets key=value in section, creating the file or section as needed; the file is replaced
// atomically (through a symbolic link, keeping the target's permissions). Returns false when the
// file cannot be written or what is in its place is not a readable regular file.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& path);

}  // namespace vantor
