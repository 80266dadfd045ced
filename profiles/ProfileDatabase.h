// The module's colour-profile database: every family found in the profile folder's .PCF files,
// then the built-in families not already found. One instance lives while the module is
// loaded; the plug-in's start-up acquires it and its exit releases it (reference counted).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/Export.h"
#include "profiles/Family.h"

namespace vantor {

class CFamilyList {
 public:
  // useDefaults 0 reads the .PCF files of the profile folder; any other value only builds
  // the built-in families.
  explicit CFamilyList(int useDefaults);
  ~CFamilyList();

  CFamily* GetFamily(const char* name) const;
  CFamily* GetFamily(unsigned long index) const;
  unsigned long Count() const { return m_families.size(); }
  const StringArray* GetFamilyNames() const { return &m_names; }
  int UseDefaults() const { return m_nUseDefaults; }
  void UseDefaults(int value) { m_nUseDefaults = value; }

 private:
  void ReadFamilyFile(const std::string& path);
  bool HasFamily(const std::string& name) const;

  int m_nUseDefaults;
  std::vector<std::unique_ptr<CFamily>> m_families;
  StringArray m_names;
};

// The profile folder: the system folder followed by "VNTRMTCH".
std::string ProfileFolder();
// Where a profile file named `name` is read: a full path as it stands, any other name inside
// the profile folder (never the current folder, which may hold anything).
std::string ProfileFilePath(const std::string& name);

// Creates the database on the first call; later calls only count.
void AcquireProfileDatabase();
// Deletes it when the count returns to zero.
void ReleaseProfileDatabase();
// The database, or null when none exists.
CFamilyList* ProfileDatabase();

// Lookups; null or 0 while no database exists.
VNTR_EXPORT CFamily* GetFamily(const char* name);
VNTR_EXPORT CFamily* GetFamily(unsigned long index);
VNTR_EXPORT const StringArray* GetFamilyNames();
VNTR_EXPORT int UseDefaults();
VNTR_EXPORT void UseDefaults(int value);
VNTR_EXPORT const CProfile* GetProfileFromFamily(const char* family, const char* profile);
VNTR_EXPORT const CProfile* GetProfileFromFamilyByKey(const char* family, const char* key);

// Untyped variants of the same lookups.
VNTR_EXPORT void* GetFamilyByName(const char* name);
VNTR_EXPORT void* GetFamilyByIndex(unsigned long index);
VNTR_EXPORT const void* GetProfileByNameAndFamily(const char* family, const char* profile);
VNTR_EXPORT const void* GetProfileByKey(void* family, const char* key);
VNTR_EXPORT int GetFamilyIncludeDefaultProfiles(void* family);
VNTR_EXPORT void SetFamilyIncludeDefaultProfiles(void* family, int value);
VNTR_EXPORT int GetFamilyIncludeStandardProfiles(void* family);
VNTR_EXPORT void SetFamilyIncludeStandardProfiles(void* family, int value);
VNTR_EXPORT int GetFamilyIncludeCustomProfiles(void* family);
VNTR_EXPORT void SetFamilyIncludeCustomProfiles(void* family, int value);

}  // namespace vantor
