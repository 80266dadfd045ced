// CProfile: one colour-correction profile of a family. Default profiles are built in (name and
// PostScript in the string table); standard and custom ones come from the maker's profile lines
// and keep their PostScript in a section of a .pro file (or of the family file).
#pragma once
#include <cstdint>
#include <string>

#include "framework/Export.h"

namespace vantor {

// Profile types.
constexpr short kProfileStandard1 = 1;
constexpr short kProfileStandard2 = 2;
constexpr short kProfileCustom = 3;
constexpr short kProfileDefault = 255;

class VNTR_EXPORT CProfile {
 public:
  // Parses one profile line (fields separated by blanks: type, "name", media, an unused word,
  // key, "key file", and for custom profiles base key and "base file"). A key file name left
  // empty becomes `familyFileName`.
  CProfile(const char* line, const char* familyFileName);
  // A default profile: name = string nameId, PostScript = string postScriptId.
  CProfile(unsigned int nameId, unsigned int postScriptId);
  CProfile(const CProfile& other);
  ~CProfile();
  CProfile& operator=(const CProfile& other);

  // The profile's PostScript: the string-table text numbered by the key file name, then for
  // file profiles the section "ProfilePS.<key>" up to and including its "%EOD" line.
  virtual std::string GetPostScript() const;

  short Type() const;
  void Type(short type);
  const char* Name() const;
  void Name(const char* text);
  const char* Media() const;
  void Media(const char* text);
  const char* Key() const;
  void Key(const char* text);
  const char* KeyFileName() const;
  void KeyFileName(const char* text);
  const char* BaseKey() const;
  void BaseKey(const char* text);
  const char* BaseFileName() const;
  void BaseFileName(const char* text);

 private:
  // The six texts, each ended by a NUL, in one buffer: a family file may hold tens of thousands
  // of profiles, and six strings apiece would cost several times the file. A setter rebuilds
  // the buffer, so it moves the texts every getter of this profile returned before.
  enum Field { kName, kMedia, kKey, kKeyFileName, kBaseKey, kBaseFileName, kFieldCount };
  const char* Text(Field field) const { return m_fields.c_str() + m_starts[field]; }
  void SetTexts(const std::string (&texts)[kFieldCount]);
  void SetText(Field field, const char* text);

  short m_nType = 0;
  std::string m_fields;
  std::uint32_t m_starts[kFieldCount] = {};
};

}  // namespace vantor
