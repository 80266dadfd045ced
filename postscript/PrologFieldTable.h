// The texts substituted for the prolog template's caret codes: 58 entries, entry index = code
// character minus 'A', so "^A" is entry 0, "^Z" entry 25, "^a" entry 32 and "^z" entry 57.
#pragma once
#include <string>
#include <vector>

namespace vantor {

class PrologFieldTable {
 public:
  static constexpr int kEntries = 58;

  PrologFieldTable() : m_strFields(kEntries) {}

  // True for the codes that select an entry ('A' to 'z').
  static bool IsFieldCode(char code) { return code >= 'A' && code <= 'z'; }

  // The entry of `code`; throws std::out_of_range for a code outside 'A' to 'z'.
  std::string& operator[](char code) { return m_strFields.at(Index(code)); }
  const std::string& operator[](char code) const { return m_strFields.at(Index(code)); }

 private:
  static size_t Index(char code) { return static_cast<size_t>(static_cast<unsigned char>(code) - 'A'); }

  std::vector<std::string> m_strFields;
};

}  // namespace vantor
