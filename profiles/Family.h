// CFamily: the colour profiles of one printer product, in three lists: default (built in),
// standard and custom (from the family's .pcf file, or the .pdb file beside it).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/Export.h"
#include "profiles/FileProfiles.h"
#include "profiles/Profile.h"

namespace vantor {

using StringArray = std::vector<std::string>;

class VNTR_EXPORT CFamily {
 public:
  CFamily(const char* name, const char* fileName, int includeDefault, int includeCustom,
          int includeStandard);
  ~CFamily();
  CFamily(const CFamily&) = delete;
  CFamily& operator=(const CFamily&) = delete;

  // Adds the built-in profiles of this family's name and reads the profile lines.
  void InitFamily();

  // Default, then standard, then custom names, each list only when it is included.
  const StringArray* GetProfileNames();
  const StringArray* GetDefaultProfileNames() const;
  const StringArray* GetStandardProfileNames() const;
  const StringArray* GetCustomProfileNames() const;

  // By name, ignoring case, over the included lists in the order default, standard, custom.
  const CProfile* GetProfile(const char* name) const;
  // Standard profiles only, key ignoring case.
  const CProfile* GetProfileByKey(const char* key) const;
  const CProfile* GetDefaultProfile(const char* name) const;
  const CProfile* GetDefaultProfile(unsigned long index) const;
  const CProfile* GetStandardProfile(const char* name) const;
  const CProfile* GetStandardProfile(unsigned long index) const;
  const CProfile* GetCustomProfile(const char* name) const;
  const CProfile* GetCustomProfile(unsigned long index) const;

  // Counts ignore the include flags.
  unsigned long GetProfileCount() const;
  unsigned long GetDefaultProfileCount() const;
  unsigned long GetStandardProfileCount() const;
  unsigned long GetCustomProfileCount() const;
  int StandardProfilesAvailable() const;
  int CustomProfilesAvailable() const;

  const char* Name() const;
  void Name(const char* text);
  const char* FileName() const;
  void FileName(const char* text);
  const char* Media() const;
  void Media(const char* text);
  int IncludeDefaultProfiles() const;
  void IncludeDefaultProfiles(int value);
  int IncludeStandardProfiles() const;
  void IncludeStandardProfiles(int value);
  int IncludeCustomProfiles() const;
  void IncludeCustomProfiles(int value);
  int SupportsMultipleMedia() const;
  void SupportsMultipleMedia(int value);

 private:
  const char* PcfName() const;
  // The family file's path with its extension replaced by ".pdb".
  std::string PdbName() const;

  StringArray m_allNames;
  StringArray m_defaultNames;
  std::vector<std::unique_ptr<CProfile>> m_defaultProfiles;
  // Standard and custom profiles with their names, shared with the other families of the file.
  std::shared_ptr<const FileProfiles> m_fileProfiles;
  std::string m_strName;
  std::string m_strFileName;
  int m_bIncludeDefault = 1;
  int m_bIncludeCustom = 1;
  int m_bIncludeStandard = 1;
  int m_bSupportsMultipleMedia = 0;
  std::string m_strMedia;
};

}  // namespace vantor
