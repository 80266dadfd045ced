// The settings file as the plug-in reads it at the start of a job: the dialog's fields, then
// every channel and model record, into fresh registries. Damage must only ever be reported.
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzRegistries.h"
#include "fuzz/FuzzSupport.h"
#include "plugin/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantor::fuzz::Registries r;
  vantor::fuzz::FillRegistries(r);
  vantor::DialogSettings settings;
  const auto outcome = vantor::ReadSettingsFile(vantor::fuzz::AsText(data, size), settings, r.channels, r.models);
  if (settings.showPreview != 0) std::abort();
  if (outcome.recordsRead && !outcome.selectStored) std::abort();
  // Whatever was read must store again.
  (void)vantor::WriteSettingsFile(settings, r.channels, r.models);
  return 0;
}
