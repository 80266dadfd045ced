/*
 * Turns the profile lines of a family file into two lists, standard and custom, each with a
 * parallel list of names. Requests go through a map while a SharedFileProfiles scope exists, so
 * equal requests get the same object; without a scope each request reads the files again. The map
 * is one unguarded global, so scopes and requests must stay on one thread.
 */
#include "profiles/FileProfiles.h"

#include <map>
#include <tuple>

#include "profiles/RawFile.h"

namespace vantor {

namespace {

using Key = std::tuple<std::string, std::string, std::string, bool, bool>;

// The results of the innermost SharedFileProfiles, or null outside one.
std::map<Key, std::shared_ptr<const FileProfiles>>* g_shared = nullptr;

std::shared_ptr<const FileProfiles> Read(const std::string& pdbPath, const std::string& pcfPath,
                                         const std::string& familyFileName, bool includeStandard,
                                         bool includeCustom) {
  auto result = std::make_shared<FileProfiles>();
  CRawFile profileFile(pdbPath);
  CRawFile familyFile(pcfPath);
  // A .pdb file that opens is used even if it yields no profiles; the family file is not tried
  // afterwards.
  CRawFile& source = profileFile.IsOpen() ? profileFile : familyFile;
  if (!source.IsOpen()) return result;

  const long count = source.FindKey("Profiles:");
  char line[CRawFile::kLineBufferSize];
  for (long i = 0; i < count; ++i) {
    if (source.ReadTextLine(line, sizeof line) == 0) break;  // the file ends before the count
    auto profile = std::make_unique<CProfile>(line, familyFileName.c_str());
    const short type = profile->Type();
    // Name and profile are pushed together, so index i means the same entry in both lists. Types
    // 1, 3, 2 give two standard entries and one custom; other types are dropped.
    if ((type == kProfileStandard1 || type == kProfileStandard2) && includeStandard) {
      result->standardNames.emplace_back(profile->Name());
      result->standard.push_back(std::move(profile));
    } else if (type == kProfileCustom && includeCustom) {
      result->customNames.emplace_back(profile->Name());
      result->custom.push_back(std::move(profile));
    }
  }
  result->standard.shrink_to_fit();
  result->custom.shrink_to_fit();
  result->standardNames.shrink_to_fit();
  result->customNames.shrink_to_fit();
  return result;
}

}  // namespace

std::shared_ptr<const FileProfiles> ReadFileProfiles(const std::string& pdbPath, const std::string& pcfPath,
                                                     const std::string& familyFileName, bool includeStandard,
                                                     bool includeCustom) {
  if (!g_shared) return Read(pdbPath, pcfPath, familyFileName, includeStandard, includeCustom);
  const Key key{pdbPath, pcfPath, familyFileName, includeStandard, includeCustom};
  // A new key starts with a null pointer, which marks it as not read yet. A file that fails to
  // open still stores an empty result, so it is not tried again in this scope.
  auto& slot = (*g_shared)[key];
  if (!slot) slot = Read(pdbPath, pcfPath, familyFileName, includeStandard, includeCustom);
  return slot;
}

// An inner scope uses the outer one's results.
SharedFileProfiles::SharedFileProfiles() : owner_(g_shared == nullptr) {
  if (owner_) g_shared = new std::map<Key, std::shared_ptr<const FileProfiles>>();
}

SharedFileProfiles::~SharedFileProfiles() {
  if (!owner_) return;
  // Families hold their own shared_ptr, so the lists they use outlive the map.
  delete g_shared;
  g_shared = nullptr;
}

}  // namespace vantor
