#include "profiles/Profile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/Resources.h"
#include "platform/Platform.h"
#include "profiles/ProfileDatabase.h"
#include "profiles/RawFile.h"

namespace vantor {

namespace {

// A profile line's fields, scanned over one private copy of the line. Every scan stops at the
// end of the text, so a short or damaged line leaves the missing fields empty.
class LineScanner {
 public:
  explicit LineScanner(const char* line) : text_(line ? line : "") {
    // The line end belongs to no field.
    while (!text_.empty() && (text_.back() == '\r' || text_.back() == '\n')) text_.pop_back();
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  void SkipOne() {
    if (!AtEnd()) ++pos_;
  }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
  }
  void SkipToBlank() {
    while (!AtEnd() && !IsBlank(text_[pos_])) ++pos_;
  }
  void SkipTo(char c) {
    while (!AtEnd() && text_[pos_] != c) ++pos_;
  }
  // The text up to the next blank; stays on that blank.
  std::string TakeWord() {
    const std::size_t start = pos_;
    SkipToBlank();
    return text_.substr(start, pos_ - start);
  }
  // The text up to the next double quote; moves past that quote.
  std::string TakeQuoted() {
    const std::size_t start = pos_;
    SkipTo('"');
    std::string field = text_.substr(start, pos_ - start);
    SkipOne();
    return field;
  }
  const char* Start() const { return text_.c_str(); }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

  std::string text_;
  std::size_t pos_ = 0;
};

// The string-table text numbered by `number` read as a decimal number (0, no text, for a name
// that is not a number).
std::string StringNumbered(const std::string& number) {
  const long id = ParseDecimal(number.c_str());
  if (id <= 0 || id > 0x7fffffffL) return {};
  return LoadString(static_cast<int>(id));
}

// A profile's PostScript is a colour rendering setup of a few kilobytes; a section that runs
// past this is not a profile, and reading stops there so a huge file cannot exhaust memory.
constexpr std::size_t kMaxPostScript = 16u << 20;

// Short names (at most 8 characters) live in the profile folder as NAME.pro; a longer name is a
// path, and a relative one is taken inside the profile folder too.
std::string ProFilePath(const std::string& keyFileName) {
  if (keyFileName.size() <= 8) return platform::JoinPath(ProfileFolder(), keyFileName + ".pro");
  return ProfileFilePath(keyFileName);
}

// A section header "ProfilePS.<key>" for exactly `key`: the key ends at the line's end or a
// blank, so the key A1 does not take the section of A10.
bool IsSectionOf(const char* line, const std::string& header) {
  if (std::strncmp(line, header.c_str(), header.size()) != 0) return false;
  const char next = line[header.size()];
  return next == '\0' || next == '\r' || next == '\n' || next == ' ' || next == '\t';
}

}  // namespace

CProfile::CProfile(const char* line, const char* familyFileName) {
  LineScanner scan(line);
  const long type = ParseDecimal(scan.Start());
  m_nType = (type < -32768 || type > 32767) ? 0 : static_cast<short>(type);
  std::string texts[kFieldCount];

  // "name": past the first blank run and the opening quote.
  scan.SkipToBlank();
  scan.SkipBlanks();
  scan.SkipOne();
  texts[kName] = scan.TakeQuoted();

  // media word
  scan.SkipBlanks();
  texts[kMedia] = scan.TakeWord();

  // The field after the media word is not used; the key follows it.
  scan.SkipOne();
  scan.SkipToBlank();
  scan.SkipBlanks();
  texts[kKey] = scan.TakeWord();

  // "key file name"; an empty one means the family file itself.
  scan.SkipTo('"');
  scan.SkipOne();
  texts[kKeyFileName] = scan.TakeQuoted();
  if (texts[kKeyFileName].empty()) texts[kKeyFileName] = familyFileName ? familyFileName : "";

  if (!texts[kKeyFileName].empty()) {
    // Custom profiles: base key and "base file name".
    scan.SkipToBlank();
    scan.SkipBlanks();
    texts[kBaseKey] = scan.TakeWord();
    scan.SkipOne();
    scan.SkipTo('"');
    scan.SkipOne();
    texts[kBaseFileName] = scan.TakeQuoted();
  }
  SetTexts(texts);
}

CProfile::CProfile(unsigned int nameId, unsigned int postScriptId) : m_nType(kProfileDefault) {
  char number[16];
  std::snprintf(number, sizeof number, "%u", postScriptId);
  std::string texts[kFieldCount];
  texts[kName] = LoadString(static_cast<int>(nameId));
  texts[kKeyFileName] = number;
  SetTexts(texts);
}

CProfile::CProfile(const CProfile& other) = default;
CProfile::~CProfile() = default;
CProfile& CProfile::operator=(const CProfile& other) = default;

void CProfile::SetTexts(const std::string (&texts)[kFieldCount]) {
  std::string fields;
  std::size_t size = 0;
  for (const std::string& text : texts) size += text.size() + 1;
  fields.reserve(size);
  for (int i = 0; i < kFieldCount; ++i) {
    m_starts[i] = static_cast<std::uint32_t>(fields.size());
    fields += texts[i];
    fields += '\0';
  }
  m_fields = std::move(fields);
}

void CProfile::SetText(Field field, const char* text) {
  std::string texts[kFieldCount];
  for (int i = 0; i < kFieldCount; ++i) texts[i] = Text(static_cast<Field>(i));
  texts[field] = text ? text : "";
  SetTexts(texts);
}

std::string CProfile::GetPostScript() const {
  const std::string keyFileName = Text(kKeyFileName);
  std::string result = StringNumbered(keyFileName);
  if (m_nType == kProfileDefault) return result;

  CRawFile file(ProFilePath(keyFileName));
  if (!file.IsOpen()) return result;

  const std::string header = std::string("ProfilePS.") + Text(kKey);
  char line[CRawFile::kLineBufferSize];
  bool found = false;
  while (file.ReadTextLine(line, sizeof line) > 0) {
    if (IsSectionOf(line, header)) {
      found = true;
      break;
    }
  }
  if (!found) return result;

  const std::size_t limit = result.size() + kMaxPostScript;
  while (file.ReadTextLine(line, sizeof line) > 0) {
    // A NUL in the file ends the piece, as it ends the text it was read into.
    result += line;
    if (std::strncmp(line, "%EOD", 4) == 0 || result.size() >= limit) break;
  }
  return result;
}

short CProfile::Type() const { return m_nType; }
void CProfile::Type(short type) { m_nType = type; }
const char* CProfile::Name() const { return Text(kName); }
void CProfile::Name(const char* text) { SetText(kName, text); }
const char* CProfile::Media() const { return Text(kMedia); }
void CProfile::Media(const char* text) { SetText(kMedia, text); }
const char* CProfile::Key() const { return Text(kKey); }
void CProfile::Key(const char* text) { SetText(kKey, text); }
const char* CProfile::KeyFileName() const { return Text(kKeyFileName); }
void CProfile::KeyFileName(const char* text) { SetText(kKeyFileName, text); }
const char* CProfile::BaseKey() const { return Text(kBaseKey); }
void CProfile::BaseKey(const char* text) { SetText(kBaseKey, text); }
const char* CProfile::BaseFileName() const { return Text(kBaseFileName); }
void CProfile::BaseFileName(const char* text) { SetText(kBaseFileName, text); }

}  // namespace vantor
