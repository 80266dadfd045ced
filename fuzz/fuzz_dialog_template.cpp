// Dialog templates in their text form: parsed, or refused with a framework exception.
#include <cstdint>

#include "framework/DialogTemplate.h"
#include "framework/Exceptions.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const vantor::DialogTemplate t = vantor::ParseDialogTemplate(vantor::fuzz::AsText(data, size));
    for (const auto& c : t.controls) (void)vantor::ControlKindName(c.kind);
  } catch (const vantor::FrameworkException&) {
  }
  return 0;
}
