#include "profiles/Family.h"

#include <cstring>

#include "framework/ControlSet.h"
#include "framework/Resources.h"
#include "profiles/BuiltInFamilies.h"
#include "profiles/RawFile.h"

namespace vantor {

namespace {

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
  InitFamily();
  CollectNames(m_defaultProfiles, m_defaultNames);
  CollectNames(m_standardProfiles, m_standardNames);
  CollectNames(m_customProfiles, m_customNames);
}

CFamily::~CFamily() = default;

void CFamily::InitFamily() {
  for (const BuiltInFamily& row : BuiltInFamilies()) {
    if (LoadString(row.nameId) != m_strName) continue;
    for (unsigned j = 0; j < row.count; ++j)
      m_defaultProfiles.push_back(
          std::make_unique<CProfile>(row.firstNameId + j, row.firstPostScriptId + j));
  }

  // The .pdb file, when there is one, replaces the family file's profile lines.
  CRawFile profileFile(PdbName());
  CRawFile familyFile(PcfName());
  CRawFile& source = profileFile.IsOpen() ? profileFile : familyFile;
  if (!source.IsOpen()) return;

  long count = source.FindKey("Profiles:");
  char line[CRawFile::kLineBufferSize];
  for (long i = 0; i < count; ++i) {
    if (source.ReadTextLine(line, sizeof line) == 0) break;  // the file ends before the count
    auto profile = std::make_unique<CProfile>(line, PcfName());
    const short type = profile->Type();
    if ((type == kProfileStandard1 || type == kProfileStandard2) && m_bIncludeStandard)
      m_standardProfiles.push_back(std::move(profile));
    else if (type == kProfileCustom && m_bIncludeCustom)
      m_customProfiles.push_back(std::move(profile));
  }
}

std::string CFamily::PdbName() const {
  // Only the file name's own extension is replaced: a dot in a folder name is not one.
  const std::size_t slash = m_strFileName.find_last_of("/\\");
  const std::size_t dot = m_strFileName.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return m_strFileName;
  return m_strFileName.substr(0, dot) + ".pdb";
}

const StringArray* CFamily::GetProfileNames() {
  m_allNames.clear();
  if (m_bIncludeCustom) m_allNames.insert(m_allNames.begin(), m_customNames.begin(), m_customNames.end());
  if (m_bIncludeStandard)
    m_allNames.insert(m_allNames.begin(), m_standardNames.begin(), m_standardNames.end());
  if (m_bIncludeDefault)
    m_allNames.insert(m_allNames.begin(), m_defaultNames.begin(), m_defaultNames.end());
  return &m_allNames;
}

const CProfile* CFamily::GetProfile(const char* name) const {
  const CProfile* found = nullptr;
  if (m_bIncludeDefault) found = FindByName(m_defaultProfiles, name);
  if (!found && m_bIncludeStandard) found = FindByName(m_standardProfiles, name);
  if (!found && m_bIncludeCustom) found = FindByName(m_customProfiles, name);
  return found;
}

const CProfile* CFamily::GetProfileByKey(const char* key) const {
  if (!key) return nullptr;
  for (const auto& profile : m_standardProfiles)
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
  return FindByName(m_standardProfiles, name);
}
const CProfile* CFamily::GetStandardProfile(unsigned long index) const {
  return FindByIndex(m_standardProfiles, index);
}
const CProfile* CFamily::GetCustomProfile(const char* name) const {
  return FindByName(m_customProfiles, name);
}
const CProfile* CFamily::GetCustomProfile(unsigned long index) const {
  return FindByIndex(m_customProfiles, index);
}

unsigned long CFamily::GetProfileCount() const {
  return m_defaultProfiles.size() + m_standardProfiles.size() + m_customProfiles.size();
}

const StringArray* CFamily::GetDefaultProfileNames() const { return &m_defaultNames; }
const StringArray* CFamily::GetStandardProfileNames() const { return &m_standardNames; }
const StringArray* CFamily::GetCustomProfileNames() const { return &m_customNames; }
unsigned long CFamily::GetDefaultProfileCount() const { return m_defaultProfiles.size(); }
unsigned long CFamily::GetStandardProfileCount() const { return m_standardProfiles.size(); }
unsigned long CFamily::GetCustomProfileCount() const { return m_customProfiles.size(); }
int CFamily::StandardProfilesAvailable() const { return !m_standardProfiles.empty(); }
int CFamily::CustomProfilesAvailable() const { return !m_customProfiles.empty(); }
const char* CFamily::Name() const { return m_strName.c_str(); }
void CFamily::Name(const char* text) { m_strName = text ? text : ""; }
const char* CFamily::FileName() const { return m_strFileName.c_str(); }
void CFamily::FileName(const char* text) { m_strFileName = text ? text : ""; }
const char* CFamily::Media() const { return m_strMedia.c_str(); }
void CFamily::Media(const char* text) { m_strMedia = text ? text : ""; }
int CFamily::IncludeDefaultProfiles() const { return m_bIncludeDefault; }
void CFamily::IncludeDefaultProfiles(int value) { m_bIncludeDefault = value; }
int CFamily::IncludeStandardProfiles() const { return m_bIncludeStandard; }
void CFamily::IncludeStandardProfiles(int value) { m_bIncludeStandard = value; }
int CFamily::IncludeCustomProfiles() const { return m_bIncludeCustom; }
void CFamily::IncludeCustomProfiles(int value) { m_bIncludeCustom = value; }
int CFamily::SupportsMultipleMedia() const { return m_bSupportsMultipleMedia; }
void CFamily::SupportsMultipleMedia(int value) { m_bSupportsMultipleMedia = value; }
const char* CFamily::PcfName() const { return m_strFileName.c_str(); }

}  // namespace vantor
