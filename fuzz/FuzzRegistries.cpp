/*
 * Creates one object per channel and model class and files it under its loaded name.
 */
#include "fuzz/FuzzRegistries.h"

#include "framework/Resources.h"
#include "plugin/RegistryTables.h"

namespace vantor::fuzz {

void FillRegistries(Registries& r) {
  for (const ChannelClass& c : ChannelClasses()) {
    auto channel = c.create();
    // Read first: the arguments below run in no fixed order, and one of them moves `channel` away.
    const int nameId = channel->GetOutputNameId();
    r.channels.SetAt(LoadString(nameId), std::make_unique<ChannelEntry>(nameId, std::move(channel)));
  }
  for (const ModelClass& m : ModelClasses()) {
    auto model = m.create(nullptr);
    const int nameId = model->GetDisplayNameId();
    r.models.SetAt(LoadString(nameId), std::make_unique<ModelEntry>(nameId, std::move(model)));
  }
}

}  // namespace vantor::fuzz
