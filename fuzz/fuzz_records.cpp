// One channel or model settings record on its own: the first byte picks the class (in registry
// filling order), the rest is the record. Serialize either reads it or throws a framework
// exception; the object then stores again.
#include <cstdint>

#include "framework/Archive.h"
#include "framework/Exceptions.h"
#include "fuzz/FuzzSupport.h"
#include "output/BaseOutput.h"
#include "plugin/RegistryTables.h"
#include "printers/BasePrinter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto channels = vantor::ChannelClasses();
  const auto models = vantor::ModelClasses();
  const size_t pick = data[0] % (channels.size() + models.size());
  vantor::Archive in(vantor::fuzz::AsText(data + 1, size - 1));
  vantor::Archive out;
  if (pick < channels.size()) {
    auto channel = channels[pick].create();
    try {
      channel->Serialize(in);
    } catch (const vantor::FrameworkException&) {
    }
    channel->Serialize(out);
  } else {
    auto model = models[pick - channels.size()].create(nullptr);
    try {
      model->Serialize(in);
    } catch (const vantor::FrameworkException&) {
    }
    model->Serialize(out);
  }
  return 0;
}
