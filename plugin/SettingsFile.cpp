/*
 * Converts the dialog's values and the channel and model objects into one byte string and back.
 * Writing and reading walk the same fields in the same order, and each object's own Serialize
 * handles its record in both directions, so a change on one side needs the same change on the
 * other. Reading notes where each record ends, which lets a file be cut into a head and separate
 * records that can be exchanged and joined again. The registries must be filled first, since their
 * sizes and iteration order determine the layout.
 */
#include "plugin/SettingsFile.h"

#include "framework/Archive.h"
#include "framework/Exceptions.h"
#include "output/BaseOutput.h"
#include "framework/Resources.h"
#include "plugin/RegistryTables.h"
#include "printers/BasePrinter.h"
#include "ui/PrintOptionsDlg.h"

#include <algorithm>
#include <cmath>

namespace vantor {

std::string WriteSettingsFile(const DialogSettings& s, const ChannelRegistry& channels,
                              const ModelRegistry& models) {
  Archive ar;
  ar.WriteU16(kSettingsDialogVersion);
  ar.WriteU16(s.centerImages);
  ar.WriteU16(s.replicate);
  ar.WriteU16(s.scaleToFit);
  ar.WriteU16(s.showPreview);
  ar.WriteString(s.channelName);
  ar.WriteString(s.layoutText);
  ar.WriteDouble(s.separation);
  ar.WriteString(s.imageSizeText);
  ar.WriteString(s.mediaSizeText);
  ar.WriteString(s.numberText);
  ar.WriteString(s.modelName);
  ar.WriteU16(s.scalePercent);
  ar.WriteString(s.port);
  ar.WriteString(s.portLabel);
  ar.WriteI32(s.landscape);
  ar.WriteString(s.customWidth);
  ar.WriteString(s.customHeight);

  ar.WriteU16(kSettingsApplicationVersion);
  // The counts go ahead of the records so that a reader whose registries differ in size can stop
  // before it takes one object's bytes for another's.
  ar.WriteU16(static_cast<uint16_t>(channels.GetCount()));
  ar.WriteU16(static_cast<uint16_t>(models.GetCount()));
  // This archive started empty, so Serialize writes; over an archive built on existing bytes the
  // same call reads.
  channels.ForEach([&ar](const std::string&, const ChannelEntry& e) { e.Object()->Serialize(ar); });
  models.ForEach([&ar](const std::string&, const ModelEntry& e) { e.Object()->Serialize(ar); });
  return ar.Bytes();
}

namespace {

// Reads each field straight into its place, so whatever was read before a failure stays.
void ReadDialogFields(Archive& ar, DialogSettings& s) {
  s.centerImages = ar.ReadU16();
  s.replicate = ar.ReadU16();
  s.scaleToFit = ar.ReadU16();
  s.showPreview = ar.ReadU16();
  s.channelName = ar.ReadString();
  s.layoutText = ar.ReadString();
  s.separation = ar.ReadDouble();
  s.imageSizeText = ar.ReadString();
  s.mediaSizeText = ar.ReadString();
  s.numberText = ar.ReadString();
  s.modelName = ar.ReadString();
  s.scalePercent = ar.ReadU16();
  s.port = ar.ReadString();
  s.portLabel = ar.ReadString();
  s.landscape = ar.ReadI32();
  s.customWidth = ar.ReadString();
  s.customHeight = ar.ReadString();
}

}  // namespace

SettingsReadOutcome ReadSettingsFile(std::string_view bytes, DialogSettings& settings,
                                     const ChannelRegistry& channels, const ModelRegistry& models) {
  SettingsReadOutcome outcome;
  Archive ar(bytes);
  try {
    // Returns before any field is read, so with another version the caller's settings keep their
    // values.
    if (ar.ReadU16() != kSettingsDialogVersion) return outcome;
    try {
      ReadDialogFields(ar, settings);
    } catch (...) {
      // A failure after the fourth field would otherwise leave the stored preview flag set. The
      // rethrow passes the error to the outer handler, which records the damage.
      settings.showPreview = 0;
      throw;
    }
    settings.showPreview = 0;
    if (settings.channelName.empty()) return outcome;
    // Set before the records are looked at, so the stored names are still selected when the counts
    // differ or a record turns out damaged.
    outcome.selectStored = true;

    const uint16_t applicationVersion = ar.ReadU16();
    const uint16_t channelCount = ar.ReadU16();
    const uint16_t modelCount = ar.ReadU16();
    if (applicationVersion != kSettingsApplicationVersion || channelCount != channels.GetCount() ||
        modelCount != models.GetCount())
      return outcome;
    // Each object reads its whole record before it changes, so a damaged record leaves that
    // object at its defaults.
    outcome.recordsBegin = ar.Position();
    channels.ForEach([&](const std::string&, const ChannelEntry& e) {
      e.Object()->Serialize(ar);
      outcome.recordEnds.push_back(ar.Position());
    });
    models.ForEach([&](const std::string&, const ModelEntry& e) {
      e.Object()->Serialize(ar);
      outcome.recordEnds.push_back(ar.Position());
    });
    // Reached only when neither loop threw; after damage this stays false even though some record
    // ends may already be noted.
    outcome.recordsRead = true;
  } catch (const FrameworkException& e) {
    // Only framework exceptions become an outcome; other types pass on to the caller.
    outcome.damage = e.what();
  }
  return outcome;
}

void BuildSettingsRegistries(ChannelRegistry& channels, ModelRegistry& models) {
  for (const ChannelClass& c : ChannelClasses()) {
    std::unique_ptr<CBaseOutput> channel = c.create();
    // The id is taken while `channel` still owns the object, because the move into the entry
    // empties it.
    const int nameId = channel->GetOutputNameId();
    channels.SetAt(LoadString(nameId), std::make_unique<ChannelEntry>(nameId, std::move(channel)));
  }
  for (const ModelClass& m : ModelClasses()) {
    std::unique_ptr<CBasePrinter> model = m.create(nullptr);
    const int nameId = model->GetDisplayNameId();
    models.SetAt(LoadString(nameId), std::make_unique<ModelEntry>(nameId, std::move(model)));
  }
}

std::optional<SettingsParts> SplitSettingsFile(std::string_view bytes) {
  ChannelRegistry channels;
  ModelRegistry models;
  BuildSettingsRegistries(channels, models);
  DialogSettings settings;
  const SettingsReadOutcome outcome = ReadSettingsFile(bytes, settings, channels, models);
  if (!outcome.recordsRead || !outcome.damage.empty()) return std::nullopt;
  SettingsParts parts;
  parts.head = std::string(bytes.substr(0, outcome.recordsBegin));
  // Each record begins where the one before ended: with records starting at 100 and ends of 130
  // and 170, the pieces are bytes 100 to 129 and 130 to 169. Bytes after the last end are dropped.
  std::size_t begin = outcome.recordsBegin;
  for (const std::size_t end : outcome.recordEnds) {
    parts.records.emplace_back(bytes.substr(begin, end - begin));
    begin = end;
  }
  return parts;
}

std::vector<std::string> SettingsRecords(const ChannelRegistry& channels, const ModelRegistry& models) {
  std::vector<std::string> records;
  channels.ForEach([&](const std::string&, const ChannelEntry& e) {
    // A fresh archive for each object keeps its record separate, so it can be compared by index
    // with the pieces from SplitSettingsFile.
    Archive ar;
    e.Object()->Serialize(ar);
    records.push_back(ar.Bytes());
  });
  models.ForEach([&](const std::string&, const ModelEntry& e) {
    Archive ar;
    e.Object()->Serialize(ar);
    records.push_back(ar.Bytes());
  });
  return records;
}

std::string JoinSettingsParts(const SettingsParts& parts) {
  // The head already holds the counts, so the records must keep the number and order they had when
  // it was cut.
  std::string out = parts.head;
  for (const std::string& record : parts.records) out += record;
  return out;
}

bool BringIntoRange(DialogSettings& s, bool metric) {
  const DialogSettings before = s;
  s.scalePercent = static_cast<uint16_t>(
      std::clamp<int>(s.scalePercent, kMinScalePercent, kMaxScalePercent));
  const double maxSeparation = metric ? kMaxSeparationMillimetres : kMaxSeparationInches;
  // Infinity and NaN become 0 rather than the maximum, while a finite value goes to the nearest
  // limit: -1 gives 0.
  s.separation = std::isfinite(s.separation) ? std::clamp(s.separation, 0.0, maxSeparation) : 0.0;
  return s.scalePercent != before.scalePercent || s.separation != before.separation ||
         std::isnan(before.separation);
}

}  // namespace vantor
