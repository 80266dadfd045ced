// One profile line of a family file, parsed into a profile; the input is the line (a NUL ends
// it, as it ends the line buffer the readers fill). Copies and the accessors must agree.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "profiles/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The readers hand over at most one line buffer.
  if (size > 4096) return 0;
  const std::string line(vantor::fuzz::AsText(data, size));
  vantor::CProfile profile(line.c_str(), "FAMILY.PCF");
  vantor::CProfile copy(profile);
  if (std::strcmp(copy.Name(), profile.Name()) != 0 || copy.Type() != profile.Type()) std::abort();
  (void)std::strlen(profile.Media());
  (void)std::strlen(profile.Key());
  (void)std::strlen(profile.KeyFileName());
  (void)std::strlen(profile.BaseKey());
  (void)std::strlen(profile.BaseFileName());
  return 0;
}
