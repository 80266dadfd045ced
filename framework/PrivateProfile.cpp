#include "framework/PrivateProfile.h"

#include <optional>
#include <vector>

#include "framework/ControlSet.h"
#include "platform/Platform.h"

namespace vantor {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One line of the file, split at its line end.
struct Line {
  std::string_view text;  // without the line end
};

std::vector<std::string_view> SplitLines(std::string_view data) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    if (end == std::string_view::npos) end = data.size();
    std::string_view line = data.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The name of a "[section]" line, or nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return Trim(line.substr(1));
  return Trim(line.substr(1, close - 1));
}

// The key of a "key=value" line, or nothing (comments start with ';').
std::optional<std::string_view> KeyName(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view key = Trim(line.substr(0, eq));
  if (!key.empty() && key.front() == ';') return std::nullopt;
  return key;
}

std::string_view ValueOf(std::string_view line) {
  std::string_view value = Trim(line.substr(line.find('=') + 1));
  // As the Windows reader does: one pair of enclosing double quotes is removed.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

std::optional<std::string> FindValueIn(std::string_view data, std::string_view section, std::string_view key) {
  bool inSection = false;
  for (std::string_view line : SplitLines(data)) {
    if (const auto name = SectionName(line)) {
      // The first section of that name is the one the Windows functions use.
      if (inSection) return std::nullopt;
      inSection = EqualsIgnoreCase(*name, section);
      continue;
    }
    if (!inSection) continue;
    if (const auto k = KeyName(line); k && EqualsIgnoreCase(*k, key)) return std::string(ValueOf(line));
  }
  return std::nullopt;
}

std::optional<std::string> FindValue(std::string_view section, std::string_view key, const std::string& path) {
  const platform::OwnFile file = platform::ReadOwnFile(path, kMaxPrivateProfileBytes);
  if (file.status != platform::OwnFileStatus::Read) return std::nullopt;
  return FindValueIn(file.bytes, section, key);
}

}  // namespace

std::string GetProfileString(std::string_view data, std::string_view section, std::string_view key,
                             std::string_view defaultValue) {
  const auto value = FindValueIn(data, section, key);
  return value ? *value : std::string(defaultValue);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    const std::string& path) {
  const auto value = FindValue(section, key, path);
  return value ? *value : std::string(defaultValue);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue, const std::string& path) {
  const auto value = FindValue(section, key, path);
  if (!value || value->empty()) return defaultValue;
  std::size_t i = 0;
  bool negative = false;
  if (i < value->size() && ((*value)[i] == '-' || (*value)[i] == '+')) negative = (*value)[i++] == '-';
  long long n = 0;
  for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i) {
    n = n * 10 + ((*value)[i] - '0');
    if (n > 0xFFFFFFFFll) n = 0xFFFFFFFFll;  // wraps as the 32-bit Windows result would saturate
  }
  return static_cast<int>(static_cast<uint32_t>(negative ? -n : n));
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& path) {
  // Only a missing file or a regular one that could be read is written: anything else in its
  // place (a device link, a folder, an unreadable or oversized file) is left alone.
  platform::OwnFile file = platform::ReadOwnFile(path, kMaxPrivateProfileBytes);
  if (file.status != platform::OwnFileStatus::Read && file.status != platform::OwnFileStatus::Missing) return false;
  const std::string data = std::move(file.bytes);
  const std::string eol = data.empty() || data.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::vector<std::string_view> lines = SplitLines(data);
  const std::string newLine = std::string(key) + "=" + std::string(value);

  // Find the section, the key inside it, and the last key line of the section.
  std::optional<std::size_t> sectionLine, keyLine, lastEntry;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const auto name = SectionName(lines[i])) {
      if (sectionLine) break;
      if (EqualsIgnoreCase(*name, section)) {
        sectionLine = i;
        lastEntry = i;
      }
      continue;
    }
    if (!sectionLine) continue;
    if (!Trim(lines[i]).empty()) lastEntry = i;
    if (const auto k = KeyName(lines[i]); k && EqualsIgnoreCase(*k, key)) {
      keyLine = i;
      break;
    }
  }

  std::vector<std::string> out(lines.begin(), lines.end());
  if (keyLine) {
    // Keep the key's own spelling.
    const auto k = KeyName(lines[*keyLine]);
    out[*keyLine] = std::string(*k) + "=" + std::string(value);
  } else if (sectionLine) {
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(*lastEntry + 1), newLine);
  } else {
    if (!out.empty() && !Trim(out.back()).empty()) out.emplace_back();
    out.push_back("[" + std::string(section) + "]");
    out.push_back(newLine);
  }
  std::string text;
  for (const auto& line : out) text += line + eol;
  return platform::WriteFileThroughLinks(path, text);
}

}  // namespace vantor
