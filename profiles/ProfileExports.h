// The colour-profile queries exported with plain (C) names for other programs. Each forwards to
// the member of the same meaning; a null family or profile gives null or 0.
#pragma once
#include "framework/Export.h"
#include "profiles/Family.h"
#include "profiles/Profile.h"

extern "C" {

// C linkage leaves the parameter types out of the exported symbol, so a caller built against an
// older signature still links after a change here and then passes the wrong arguments; rebuild
// callers together with any change. It also rules out overloads, so look-ups by name and by index
// need separate names.
VNTR_EXPORT unsigned long FamilyCount();
// The result is a pointer to const: callers hand it on to the profile queries below and cannot
// change the profile through it.
VNTR_EXPORT const vantor::CProfile* GetProfile(vantor::CFamily* family, const char* name);
VNTR_EXPORT const vantor::CProfile* GetStandardProfile(vantor::CFamily* family, const char* name);
VNTR_EXPORT const vantor::CProfile* GetStandardProfileByIndex(vantor::CFamily* family,
                                                              unsigned long index);
VNTR_EXPORT const vantor::CProfile* GetCustomProfile(vantor::CFamily* family, const char* name);
VNTR_EXPORT const vantor::CProfile* GetCustomProfileByIndex(vantor::CFamily* family,
                                                            unsigned long index);
VNTR_EXPORT const vantor::CProfile* GetDefaultProfile(vantor::CFamily* family, const char* name);
VNTR_EXPORT const vantor::CProfile* GetDefaultProfileByIndex(vantor::CFamily* family,
                                                             unsigned long index);
// A 0 can stand for a null family as well as for an empty list, so test the pointer first where
// the difference matters.
VNTR_EXPORT unsigned long GetStandardProfileCount(vantor::CFamily* family);
VNTR_EXPORT unsigned long GetCustomProfileCount(vantor::CFamily* family);
VNTR_EXPORT unsigned long GetDefaultProfileCount(vantor::CFamily* family);
VNTR_EXPORT const char* GetFamilyName(vantor::CFamily* family);
VNTR_EXPORT const char* GetFamilyMedia(vantor::CFamily* family);
VNTR_EXPORT const char* GetFamilyFileName(vantor::CFamily* family);
// A null family also answers 0, the same value as a plain no.
VNTR_EXPORT int GetFamilySupportsMultipleMedia(vantor::CFamily* family);
// With no return value, a caller gets no sign that the family was null.
VNTR_EXPORT void SetFamilySupportsMultipleMedia(vantor::CFamily* family, int value);
// A null profile gives 0, which the result alone does not tell apart from a type numbered 0.
VNTR_EXPORT short GetProfileType(const vantor::CProfile* profile);
VNTR_EXPORT const char* GetProfileName(const vantor::CProfile* profile);
VNTR_EXPORT const char* GetProfileMedia(const vantor::CProfile* profile);
VNTR_EXPORT const char* GetProfileKey(const vantor::CProfile* profile);
VNTR_EXPORT const char* GetProfileKeyFileName(const vantor::CProfile* profile);
VNTR_EXPORT const char* GetProfileBaseKey(const vantor::CProfile* profile);
VNTR_EXPORT const char* GetProfileBaseFileName(const vantor::CProfile* profile);
// The profile's PostScript; the text stays valid until the next call.
VNTR_EXPORT const char* GetProfilePostScript(const vantor::CProfile* profile);

}  // extern "C"
