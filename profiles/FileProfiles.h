// The standard and custom profiles read from one family file (or the .pdb file beside it).
// Every product a family file names is a family of its own over the same profile lines, so the
// lines are read once and the families share the result: a file of 64 products and 50,000
// lines costs one copy of its profiles, not 64.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "profiles/Profile.h"

namespace vantor {

struct FileProfiles {
  std::vector<std::unique_ptr<CProfile>> standard;
  std::vector<std::unique_ptr<CProfile>> custom;
  std::vector<std::string> standardNames;
  std::vector<std::string> customNames;
};

// The profiles of the "Profiles:" section of `pdbPath` when that file opens, else of
// `pcfPath`; only the lists asked for are kept. `familyFileName` is the key file name of
// profiles whose line names none. While a SharedFileProfiles exists, a second request for the
// same files and lists returns the first result.
std::shared_ptr<const FileProfiles> ReadFileProfiles(const std::string& pdbPath, const std::string& pcfPath,
                                                     const std::string& familyFileName, bool includeStandard,
                                                     bool includeCustom);

// Families built while one of these lives share the profiles of a file (the database holds
// one while it reads the profile folder). Outside one, every family reads its files afresh.
class SharedFileProfiles {
 public:
  SharedFileProfiles();
  ~SharedFileProfiles();
  SharedFileProfiles(const SharedFileProfiles&) = delete;
  SharedFileProfiles& operator=(const SharedFileProfiles&) = delete;

 private:
  bool owner_;
};

}  // namespace vantor
