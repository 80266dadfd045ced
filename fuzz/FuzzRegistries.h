// Fresh channel and model registries as a print job builds them (settings-only models, no
// owner window), for the drivers that feed settings records.
#pragma once
#include "plugin/NamedEntry.h"

namespace vantor::fuzz {

struct Registries {
  ChannelRegistry channels;
  ModelRegistry models;
};

void FillRegistries(Registries& r);

}  // namespace vantor::fuzz
