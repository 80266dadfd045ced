/*
 * Offers the profile database as plain C functions over family and profile pointers. A caller gets
 * a family from the database, asks it for profiles by name or index, and reads their fields here.
 * Each function accepts a null pointer, so the result of a failed lookup can be passed straight
 * on. The objects stay owned by the database, so callers must not delete them or use them after
 * its last release.
 */
#include "profiles/ProfileExports.h"

#include <string>

#include "profiles/ProfileDatabase.h"

using vantor::CFamily;
using vantor::CProfile;

extern "C" {

unsigned long FamilyCount() {
  const vantor::CFamilyList* database = vantor::ProfileDatabase();
  return database ? database->Count() : 0;
}

const CProfile* GetProfile(CFamily* family, const char* name) {
  return family ? family->GetProfile(name) : nullptr;
}
const CProfile* GetStandardProfile(CFamily* family, const char* name) {
  return family ? family->GetStandardProfile(name) : nullptr;
}
// The index counts within the standard list alone. For file lines of types 1, 3, 2 the first and
// third lines have indexes 0 and 1, and the custom one has index 0 in its own list.
const CProfile* GetStandardProfileByIndex(CFamily* family, unsigned long index) {
  return family ? family->GetStandardProfile(index) : nullptr;
}
const CProfile* GetCustomProfile(CFamily* family, const char* name) {
  return family ? family->GetCustomProfile(name) : nullptr;
}
const CProfile* GetCustomProfileByIndex(CFamily* family, unsigned long index) {
  return family ? family->GetCustomProfile(index) : nullptr;
}
const CProfile* GetDefaultProfile(CFamily* family, const char* name) {
  return family ? family->GetDefaultProfile(name) : nullptr;
}
const CProfile* GetDefaultProfileByIndex(CFamily* family, unsigned long index) {
  return family ? family->GetDefaultProfile(index) : nullptr;
}

unsigned long GetStandardProfileCount(CFamily* family) {
  return family ? family->GetStandardProfileCount() : 0;
}
unsigned long GetCustomProfileCount(CFamily* family) {
  return family ? family->GetCustomProfileCount() : 0;
}
unsigned long GetDefaultProfileCount(CFamily* family) {
  return family ? family->GetDefaultProfileCount() : 0;
}

const char* GetFamilyName(CFamily* family) { return family ? family->Name() : nullptr; }
const char* GetFamilyMedia(CFamily* family) { return family ? family->Media() : nullptr; }
const char* GetFamilyFileName(CFamily* family) { return family ? family->FileName() : nullptr; }
int GetFamilySupportsMultipleMedia(CFamily* family) {
  return family ? family->SupportsMultipleMedia() : 0;
}
void SetFamilySupportsMultipleMedia(CFamily* family, int value) {
  if (family) family->SupportsMultipleMedia(value);
}

// Zero does not prove a null profile: a line whose type does not fit a short, such as 40000, is
// also stored as 0.
short GetProfileType(const CProfile* profile) { return profile ? profile->Type() : 0; }
const char* GetProfileName(const CProfile* profile) { return profile ? profile->Name() : nullptr; }
const char* GetProfileMedia(const CProfile* profile) {
  return profile ? profile->Media() : nullptr;
}
const char* GetProfileKey(const CProfile* profile) { return profile ? profile->Key() : nullptr; }
// For a built-in profile this text is no file name but the decimal number of its PostScript
// string, for example 512.
const char* GetProfileKeyFileName(const CProfile* profile) {
  return profile ? profile->KeyFileName() : nullptr;
}
const char* GetProfileBaseKey(const CProfile* profile) {
  return profile ? profile->BaseKey() : nullptr;
}
const char* GetProfileBaseFileName(const CProfile* profile) {
  return profile ? profile->BaseFileName() : nullptr;
}

const char* GetProfilePostScript(const CProfile* profile) {
  // The text lives here until the next call; the module runs on one thread.
  static std::string text;
  // A null profile gives an empty text here, not null as the field getters do. For a file profile
  // each call opens and scans the file again, so keep a copy of the text if it is needed
  // repeatedly.
  text = profile ? profile->GetPostScript() : std::string();
  return text.c_str();
}

}  // extern "C"
