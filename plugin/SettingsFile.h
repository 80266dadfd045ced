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
#include <optional>
#include <string_view>
#include <vector>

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
  // Where the records start (after field 21) and where each record ends, channels then
  // models, in file order; filled as far as the records were read.
  std::size_t recordsBegin = 0;
  std::vector<std::size_t> recordEnds;
};

// Reads `bytes` into `settings` and the objects, field by field: a field that is read keeps
// its value whatever follows. Stops without touching anything further at a dialog version
// other than 10 or an empty channel name; skips the records when the application version or a
// registry size differs. The show-preview flag is always cleared (the preview starts off).
// Never throws for damaged input: the damage is described in the outcome.
SettingsReadOutcome ReadSettingsFile(std::string_view bytes, DialogSettings& settings,
                                     const ChannelRegistry& channels, const ModelRegistry& models);

// A file cut at its records: everything before them, then each record, in file order.
struct SettingsParts {
  std::string head;
  std::vector<std::string> records;
};
// Splits `bytes` with objects made for the purpose (the records have no length of their own:
// only reading them finds their ends). Nothing when the file holds no complete, undamaged
// record set for the registries of this build.
std::optional<SettingsParts> SplitSettingsFile(std::string_view bytes);
std::string JoinSettingsParts(const SettingsParts& parts);
// Every object's record as the file would hold it, in file order.
std::vector<std::string> SettingsRecords(const ChannelRegistry& channels, const ModelRegistry& models);

// One object of every channel and model class, as a job builds them, but with no owner window:
// for reading and writing records outside a job.
void BuildSettingsRegistries(ChannelRegistry& channels, ModelRegistry& models);

// Values a damaged or hand-made file may hold outside what the dialog accepts are brought into
// its range, as the dialog would after its message: the scale into 10 to 2000 %, the image
// separation into 0 to its largest value (in millimetres when `metric`). Returns whether
// anything changed.
bool BringIntoRange(DialogSettings& settings, bool metric);

}  // namespace vantor
