// Private-profile files as the plug-in reads them (the custom-size file and the other
// "[section]" / "key=value" files): the input is the file. Lookups of several sections and keys
// follow, then a write that must leave every other entry readable.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/PrivateProfile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantor;
  const std::string path = fuzz::WriteScratchFile("profile.ini", fuzz::AsText(data, size));
  static const char* const kSections[] = {"Estra", "Iver", "Kelto", "", "Printers", "x"};
  static const char* const kKeys[] = {"x", "y", "Count", "", "Name0", "Address0"};
  for (const char* section : kSections)
    for (const char* key : kKeys) {
      (void)GetPrivateProfileString(section, key, "default", path);
      (void)GetPrivateProfileInt(section, key, -7, path);
    }
  if (!WritePrivateProfileString("Estra", "x", "8.5", path)) return 0;
  if (GetPrivateProfileString("Estra", "x", "none", path) != "8.5") std::abort();
  WritePrivateProfileString("New Section", "key", "value", path);
  if (GetPrivateProfileString("new section", "KEY", "none", path) != "value") std::abort();
  return 0;
}
