/*
 * Builds the list of product families and answers lookups on it through free functions. The
 * constructor turns each product name of each .PCF file into a family, then adds the built-in
 * families whose names are still free. A reference count governs the single global instance: the
 * first acquire builds it, the last release deletes it. Lookups before or after that find nothing,
 * and the family and profile pointers they return belong to the database and end with it.
 */
#include "profiles/ProfileDatabase.h"

#include <cctype>
#include <cstring>

#include "framework/ControlSet.h"
#include "framework/Resources.h"
#include "platform/Platform.h"
#include "profiles/BuiltInFamilies.h"
#include "profiles/RawFile.h"

namespace vantor {

namespace {

// One family file names a handful of products; a file claiming more is damaged, and each
// family re-reads the file, so the names are capped to keep start-up bounded.
constexpr long kMaxProductNamesPerFile = 64;

// The product name of one "ProductNames:" line: the text between the first and the second
// double quote (the whole line without one, up to the end with only one).
std::string ProductName(const char* line) {
  std::string text(line);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  const std::size_t open = text.find('"');
  if (open == std::string::npos) return text;
  const std::size_t close = text.find('"', open + 1);
  if (close == std::string::npos) return text.substr(open + 1);
  return text.substr(open + 1, close - open - 1);
}

CFamilyList* g_database = nullptr;
int g_references = 0;

}  // namespace

std::string ProfileFolder() { return platform::JoinPath(platform::SystemDir(), "VNTRMTCH"); }

std::string ProfileFilePath(const std::string& name) {
  // The cast keeps bytes above 127 from reaching isalpha as negative values, for which its
  // behaviour is undefined.
  const bool full = (!name.empty() && (name[0] == '/' || name[0] == '\\')) ||
                    (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])));
  return full ? name : platform::JoinPath(ProfileFolder(), name);
}

CFamilyList::CFamilyList(int useDefaults) : m_nUseDefaults(useDefaults) {
  // The products of one family file share its profiles.
  const SharedFileProfiles sharing;
  // The files must come before the built-in rows: HasFamily then lets a family from a file take
  // the place of the built-in one with the same name.
  if (useDefaults == 0) {
    const std::string folder = ProfileFolder();
    for (const std::string& name : platform::ListFiles(folder, ".PCF"))
      ReadFamilyFile(platform::JoinPath(folder, name));
  }
  for (const BuiltInFamily& row : BuiltInFamilies()) {
    const std::string name = LoadString(row.nameId);
    if (!name.empty() && !HasFamily(name))
      m_families.push_back(std::make_unique<CFamily>(name.c_str(), name.c_str(), 1, 1, 1));
  }
  // Names are copied in family order, so an index into this list also fits GetFamily(index).
  // Renaming a family later does not change the copy.
  for (const auto& family : m_families) m_names.emplace_back(family->Name());
}

CFamilyList::~CFamilyList() = default;

// Names are collected first and the families built after the block, when this reader of the file
// is gone. No check for duplicates is made here: if two files name the same product, both families
// are kept and a lookup by name finds the one added first.
void CFamilyList::ReadFamilyFile(const std::string& path) {
  std::vector<std::string> names;
  {
    CRawFile file(path);
    if (!file.IsOpen()) return;
    const long count = file.FindKey("ProductNames:");
    char line[CRawFile::kLineBufferSize];
    // The count comes from the file, so three limits apply: a count of 100 stops at 64, a count of
    // 5 over 3 remaining lines gives 3 names, and a count of zero or less gives none.
    for (long i = 0; i < count && i < kMaxProductNamesPerFile; ++i) {
      if (file.ReadTextLine(line, sizeof line) == 0) break;
      names.push_back(ProductName(line));
    }
  }
  for (const std::string& name : names)
    m_families.push_back(std::make_unique<CFamily>(name.c_str(), path.c_str(), 1, 1, 1));
}

bool CFamilyList::HasFamily(const std::string& name) const {
  for (const auto& family : m_families)
    if (EqualsIgnoreCase(family->Name(), name)) return true;
  return false;
}

CFamily* CFamilyList::GetFamily(const char* name) const {
  if (!name) return nullptr;
  for (const auto& family : m_families)
    if (EqualsIgnoreCase(family->Name(), name)) return family.get();
  return nullptr;
}

CFamily* CFamilyList::GetFamily(unsigned long index) const {
  return index < m_families.size() ? m_families[index].get() : nullptr;
}

void AcquireProfileDatabase() {
  // The old count is tested, so only the call that raises it from 0 to 1 reads the folder.
  if (g_references++ == 0) g_database = new CFamilyList(0);
}

void ReleaseProfileDatabase() {
  // A release without a matching acquire is ignored; otherwise the count would go negative and the
  // next acquire would not build the database.
  if (g_references == 0) return;
  if (--g_references == 0) {
    delete g_database;
    g_database = nullptr;
  }
}

CFamilyList* ProfileDatabase() { return g_database; }

CFamily* GetFamily(const char* name) { return g_database ? g_database->GetFamily(name) : nullptr; }
CFamily* GetFamily(unsigned long index) {
  return g_database ? g_database->GetFamily(index) : nullptr;
}
const StringArray* GetFamilyNames() { return g_database ? g_database->GetFamilyNames() : nullptr; }
int UseDefaults() { return g_database ? g_database->UseDefaults() : 0; }
void UseDefaults(int value) {
  // Only the stored flag changes; the families already built stay as they are.
  if (g_database) g_database->UseDefaults(value);
}

const CProfile* GetProfileFromFamily(const char* family, const char* profile) {
  const CFamily* found = GetFamily(family);
  return found ? found->GetProfile(profile) : nullptr;
}

const CProfile* GetProfileFromFamilyByKey(const char* family, const char* key) {
  const CFamily* found = GetFamily(family);
  return found ? found->GetProfileByKey(key) : nullptr;
}

// The untyped pointer is a CFamily address, and the functions below cast it back without a check.
// Pass them only a pointer obtained from these lookups, or null.
void* GetFamilyByName(const char* name) { return GetFamily(name); }
void* GetFamilyByIndex(unsigned long index) { return GetFamily(index); }
const void* GetProfileByNameAndFamily(const char* family, const char* profile) {
  return GetProfileFromFamily(family, profile);
}
const void* GetProfileByKey(void* family, const char* key) {
  return family ? static_cast<CFamily*>(family)->GetProfileByKey(key) : nullptr;
}

int GetFamilyIncludeDefaultProfiles(void* family) {
  return family ? static_cast<CFamily*>(family)->IncludeDefaultProfiles() : 0;
}
// The flag is stored in the one family object that all callers share, so a change made here is
// seen by every holder of that pointer.
void SetFamilyIncludeDefaultProfiles(void* family, int value) {
  if (family) static_cast<CFamily*>(family)->IncludeDefaultProfiles(value);
}
int GetFamilyIncludeStandardProfiles(void* family) {
  return family ? static_cast<CFamily*>(family)->IncludeStandardProfiles() : 0;
}
void SetFamilyIncludeStandardProfiles(void* family, int value) {
  if (family) static_cast<CFamily*>(family)->IncludeStandardProfiles(value);
}
int GetFamilyIncludeCustomProfiles(void* family) {
  return family ? static_cast<CFamily*>(family)->IncludeCustomProfiles() : 0;
}
void SetFamilyIncludeCustomProfiles(void* family, int value) {
  if (family) static_cast<CFamily*>(family)->IncludeCustomProfiles(value);
}

}  // namespace vantor
