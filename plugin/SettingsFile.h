// The settings file: the main dialog's remembered values, then one record per channel and per
// model in registry order, in the class library's archive encoding:
//   dialog version (10), center, replicate, scale to fit, show preview (uint16 each), channel
//   name, layout text, separation (double), image size text, media size text, number of
//   images text, model name, scale percent (uint16), port, port label, landscape (int32),
//   custom width text, custom height text, application version (5), channel count and model
//   count (uint16 each), the channel records, the model records.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "plugin/NamedEntry.h"
#include "ui/DialogSettings.h"

namespace vantor {

constexpr uint16_t kSettingsDialogVersion = 10;
constexpr uint16_t kSettingsApplicationVersion = 5;

// The whole file for these values and objects.
std::string WriteSettingsFile(const DialogSettings& settings, const ChannelRegistry& channels,
                              const ModelRegistry& models);

struct SettingsReadOutcome {
  // The stored channel and model names were read: the caller selects them.
  bool selectStored = false;
  // The channel and model records were read (versions and registry sizes matched).
  bool recordsRead = false;
  // What was wrong with a truncated or malformed file; empty when it read cleanly.
  std::string damage;
};

// Reads `bytes` into `settings` and the objects, field by field: a field that is read keeps
// its value whatever follows. Stops without touching anything further at a dialog version
// other than 10 or an empty channel name; skips the records when the application version or a
// registry size differs. The show-preview flag is always cleared (the preview starts off).
// Never throws for damaged input: the damage is described in the outcome.
SettingsReadOutcome ReadSettingsFile(std::string_view bytes, DialogSettings& settings,
                                     const ChannelRegistry& channels, const ModelRegistry& models);

}  // namespace vantor
