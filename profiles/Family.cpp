/*
 * Holds the profiles of one printer family: built-in ones made from string-table ids, and standard
 * and custom ones read from the profile folder. The constructor loads them all, and the lookups
 * then search those lists in memory and hand out pointers that the family still owns. The include
 * flags filter the merged name list and the general lookup, while the accessors for a single kind
 * ignore them. The setters only store their value and reload nothing.
 */
#include "profiles/Family.h"

#include <cstring>

#include "framework/ControlSet.h"
#include "framework/Resources.h"
#include "profiles/BuiltInFamilies.h"
#include "profiles/ProfileDatabase.h"

namespace vantor {

namespace {

// Letter case is ignored and the first match wins, so a later profile whose name differs only in
// case can't be reached by name.
const CProfile* FindByName(const std::vector<std::unique_ptr<CProfile>>& list, const char* name) {
  if (!name) return nullptr;
  for (const auto& profile : list)
    if (EqualsIgnoreCase(profile->Name(), name)) return profile.get();
  return nullptr;
}

const CProfile* FindByIndex(const std::vector<std::unique_ptr<CProfile>>& list,
                            unsigned long index) {
  return index < list.size() ? list[index].get() : nullptr;
}

// Names keep the order of the profiles, so position i in one list matches position i in the other.
void CollectNames(const std::vector<std::unique_ptr<CProfile>>& list, StringArray& names) {
  names.clear();
  for (const auto& profile : list) names.emplace_back(profile->Name());
}

}  // namespace

CFamily::CFamily(const char* name, const char* fileName, int includeDefault, int includeCustom,
                 int includeStandard)
    : m_strName(name ? name : ""),
      m_strFileName(fileName ? fileName : ""),
      m_bIncludeDefault(includeDefault),
      m_bIncludeCustom(includeCustom),
      m_bIncludeStandard(includeStandard) {
  // InitFamily reads the name, file name and flags, so it must follow the initialisers; the
  // default names can be collected only once it has filled the profile list.
  InitFamily();
  CollectNames(m_defaultProfiles, m_defaultNames);
}

CFamily::~CFamily() = default;

// Default profiles are appended without clearing the list, so a second call on the same object
// would double them.
void CFamily::InitFamily() {
  for (const BuiltInFamily& row : BuiltInFamilies()) {
    // The family name must equal the loaded product name exactly, letter case included. A family
    // that matches no row simply has no default profiles.
    if (LoadString(row.nameId) != m_strName) continue;
    // The Lumo row {192, 13, 57575, 57588} pairs name 57575 with PostScript 57588, and so on up to
    // 57587 with 57600.
    for (unsigned j = 0; j < row.count; ++j)
      m_defaultProfiles.push_back(
          std::make_unique<CProfile>(row.firstNameId + j, row.firstPostScriptId + j));
  }

  // The .pdb file, when there is one, replaces the family file's profile lines. Both are read
  // from the profile folder only, whatever the current folder holds.
  m_fileProfiles = ReadFileProfiles(ProfileFilePath(PdbName()), ProfileFilePath(PcfName()), PcfName(),
                                    m_bIncludeStandard != 0, m_bIncludeCustom != 0);
}

std::string CFamily::PdbName() const {
  // Only the file name's own extension is replaced: a dot in a folder name is not one.
  const std::size_t slash = m_strFileName.find_last_of("/\\");
  const std::size_t dot = m_strFileName.rfind('.');
  // In "jobs.v2/lumo" the dot at 4 comes before the slash at 7, so the name is returned unchanged;
  // "lumo.pcf" becomes "lumo.pdb".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return m_strFileName;
  return m_strFileName.substr(0, dot) + ".pdb";
}

// Each group is inserted at the front, so adding them in reverse gives default, standard, then
// custom names. The result is a member that the next call clears and refills, so a caller who
// needs the names longer must copy them. Names found in several groups are not merged.
const StringArray* CFamily::GetProfileNames() {
  m_allNames.clear();
  const FileProfiles& file = *m_fileProfiles;
  if (m_bIncludeCustom) m_allNames.insert(m_allNames.begin(), file.customNames.begin(), file.customNames.end());
  if (m_bIncludeStandard)
    m_allNames.insert(m_allNames.begin(), file.standardNames.begin(), file.standardNames.end());
  if (m_bIncludeDefault)
    m_allNames.insert(m_allNames.begin(), m_defaultNames.begin(), m_defaultNames.end());
  return &m_allNames;
}

// Searches in the order in which GetProfileNames lists the groups, so a default profile hides a
// standard or custom one of the same name. Switching a group off lets the next one answer.
const CProfile* CFamily::GetProfile(const char* name) const {
  const CProfile* found = nullptr;
  if (m_bIncludeDefault) found = FindByName(m_defaultProfiles, name);
  if (!found && m_bIncludeStandard) found = FindByName(m_fileProfiles->standard, name);
  if (!found && m_bIncludeCustom) found = FindByName(m_fileProfiles->custom, name);
  return found;
}

// Only standard profiles are searched by key, and the include flag is not consulted.
const CProfile* CFamily::GetProfileByKey(const char* key) const {
  if (!key) return nullptr;
  for (const auto& profile : m_fileProfiles->standard)
    if (EqualsIgnoreCase(profile->Key(), key)) return profile.get();
  return nullptr;
}

const CProfile* CFamily::GetDefaultProfile(const char* name) const {
  return FindByName(m_defaultProfiles, name);
}
const CProfile* CFamily::GetDefaultProfile(unsigned long index) const {
  return FindByIndex(m_defaultProfiles, index);
}
const CProfile* CFamily::GetStandardProfile(const char* name) const {
  return FindByName(m_fileProfiles->standard, name);
}
const CProfile* CFamily::GetStandardProfile(unsigned long index) const {
  return FindByIndex(m_fileProfiles->standard, index);
}
const CProfile* CFamily::GetCustomProfile(const char* name) const {
  return FindByName(m_fileProfiles->custom, name);
}
const CProfile* CFamily::GetCustomProfile(unsigned long index) const {
  return FindByIndex(m_fileProfiles->custom, index);
}

// Counts what is loaded, whatever the flags say: a Lumo family with default profiles switched off
// still counts its 13, so this is no bound for indexing GetProfileNames.
unsigned long CFamily::GetProfileCount() const {
  return m_defaultProfiles.size() + m_fileProfiles->standard.size() + m_fileProfiles->custom.size();
}

// These names were collected at construction and are not affected by the include flag.
const StringArray* CFamily::GetDefaultProfileNames() const { return &m_defaultNames; }
const StringArray* CFamily::GetStandardProfileNames() const { return &m_fileProfiles->standardNames; }
const StringArray* CFamily::GetCustomProfileNames() const { return &m_fileProfiles->customNames; }
unsigned long CFamily::GetDefaultProfileCount() const { return m_defaultProfiles.size(); }
unsigned long CFamily::GetStandardProfileCount() const { return m_fileProfiles->standard.size(); }
unsigned long CFamily::GetCustomProfileCount() const { return m_fileProfiles->custom.size(); }
int CFamily::StandardProfilesAvailable() const { return !m_fileProfiles->standard.empty(); }
int CFamily::CustomProfilesAvailable() const { return !m_fileProfiles->custom.empty(); }
const char* CFamily::Name() const { return m_strName.c_str(); }
// Null is stored as empty text. The default profiles stay those of the name given at construction.
void CFamily::Name(const char* text) { m_strName = text ? text : ""; }
const char* CFamily::FileName() const { return m_strFileName.c_str(); }
// Profiles already read stay as they are; only the stored name changes, and with it what PcfName
// returns.
void CFamily::FileName(const char* text) { m_strFileName = text ? text : ""; }
const char* CFamily::Media() const { return m_strMedia.c_str(); }
void CFamily::Media(const char* text) { m_strMedia = text ? text : ""; }
int CFamily::IncludeDefaultProfiles() const { return m_bIncludeDefault; }
void CFamily::IncludeDefaultProfiles(int value) { m_bIncludeDefault = value; }
int CFamily::IncludeStandardProfiles() const { return m_bIncludeStandard; }
// The new value counts from the next GetProfileNames or GetProfile call, but the file read was
// given the value held at construction.
void CFamily::IncludeStandardProfiles(int value) { m_bIncludeStandard = value; }
int CFamily::IncludeCustomProfiles() const { return m_bIncludeCustom; }
void CFamily::IncludeCustomProfiles(int value) { m_bIncludeCustom = value; }
int CFamily::SupportsMultipleMedia() const { return m_bSupportsMultipleMedia; }
void CFamily::SupportsMultipleMedia(int value) { m_bSupportsMultipleMedia = value; }
const char* CFamily::PcfName() const { return m_strFileName.c_str(); }

}  // namespace vantor
