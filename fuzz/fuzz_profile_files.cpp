// The colour-matching files of the profile folder: the input holds a family file (.PCF), the
// profile database beside it (.pdb, absent when its part is empty) and a PostScript file (.pro),
// separated by "\n=====\n". The database reads the folder, then every profile's PostScript is
// fetched.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "profiles/ProfileDatabase.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    setenv("VANTORPRINT_SYSTEM_DIR", vantor::fuzz::ScratchDir().c_str(), 1);
    std::filesystem::create_directories(vantor::ProfileFolder());
    return vantor::ProfileFolder();
  }();
  return folder;
}

void Put(const std::string& name, const std::string_view* bytes) {
  const std::string path = Folder() + "/" + name;
  if (!bytes || bytes->empty()) {
    std::filesystem::remove(path);
    return;
  }
  vantor::fuzz::WriteScratchFile(std::filesystem::relative(path, vantor::fuzz::ScratchDir()).string(), *bytes);
}

void Touch(const vantor::CProfile* profile) {
  if (!profile) return;
  const std::string ps = profile->GetPostScript();
  (void)ps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantor;
  const auto parts = fuzz::SplitInput(fuzz::AsText(data, size), "\n=====\n");
  Put("FAMILY.PCF", &parts[0]);
  Put("FAMILY.pdb", parts.size() > 1 ? &parts[1] : nullptr);
  Put("PROFILES.pro", parts.size() > 2 ? &parts[2] : nullptr);
  CFamilyList list(0);
  for (unsigned long i = 0; i < list.Count(); ++i) {
    CFamily* family = list.GetFamily(i);
    const StringArray* names = family->GetProfileNames();
    for (const std::string& name : *names) Touch(family->GetProfile(name.c_str()));
    for (unsigned long j = 0; j < family->GetStandardProfileCount(); ++j) {
      const CProfile* p = family->GetStandardProfile(j);
      Touch(p);
      if (p) (void)family->GetProfileByKey(p->Key());
    }
    for (unsigned long j = 0; j < family->GetCustomProfileCount(); ++j) Touch(family->GetCustomProfile(j));
  }
  return 0;
}
