// Loading and saving the settings file at its place beside the user's configuration.
#include "plugin/SettingsStore.h"

#include "framework/Dialog.h"
#include "framework/Exceptions.h"
#include "platform/Platform.h"
#include "plugin/PrintPlugInApp.h"
#include "plugin/SettingsFile.h"
#include "printers/BasePrinter.h"

namespace vantor {

std::string SettingsFilePath() { return platform::ConfigFilePath(".ini"); }

SettingsLock::SettingsLock(const std::string& settingsPath, unsigned waitMs) {
  m_nHandle = platform::LockFile(settingsPath + ".lock", true, waitMs, &m_strError);
}

SettingsLock::~SettingsLock() { platform::UnlockFile(m_nHandle); }

StoredSettings ReadStoredSettings(const std::string& path) {
  using platform::OwnFileStatus;
  const platform::OwnFile file = platform::ReadOwnFile(path, kMaxSettingsFileBytes);
  StoredSettings stored;
  switch (file.status) {
    case OwnFileStatus::Read:
      stored.state = StoredSettings::State::Read;
      stored.bytes = file.bytes;
      break;
    case OwnFileStatus::Missing: stored.state = StoredSettings::State::Missing; break;
    case OwnFileStatus::Device: stored.state = StoredSettings::State::DoNotSave; break;
    case OwnFileStatus::Unreadable:
      stored.state = StoredSettings::State::Refused;
      stored.message = "The settings file " + path + " could not be read (" + file.error + ").";
      break;
    case OwnFileStatus::NotRegular:
      stored.state = StoredSettings::State::Refused;
      stored.message = "The settings file " + path + " is damaged: it is not a regular file.";
      break;
    case OwnFileStatus::TooLarge:
      stored.state = StoredSettings::State::Refused;
      stored.message = "The settings file " + path + " is damaged: it is larger than " +
                       std::to_string(kMaxSettingsFileBytes / 1024) + " KB.";
      break;
  }
  return stored;
}

bool ReplaceStoredSettings(const std::string& path, std::string_view bytes, std::string* message) {
  std::string error;
  // The new file replaces the old one only once it is complete.
  if (platform::WriteFileThroughLinks(path, bytes, &error)) return true;
  if (message) *message = "The settings could not be saved to " + path + " (" + error + "). The previous settings are kept.";
  return false;
}

void CPrintPlugInApp::LoadSettings(Dialog& dialog, DialogSettings& settings) {
  const std::string path = SettingsFilePath();
  const StoredSettings stored = ReadStoredSettings(path);
  m_bSettingsMayBeSaved = stored.MayReplace();
  m_loadedSettingsRecords.clear();
  if (stored.state == StoredSettings::State::Refused)
    FileException(stored.message + " The default settings are used, and the file is left as it is.").ReportError();
  if (stored.state == StoredSettings::State::Missing) m_loadedSettingsRecords = SettingsRecords(m_channels, m_models);
  if (stored.state != StoredSettings::State::Read) return;

  const SettingsReadOutcome outcome = ReadSettingsFile(stored.bytes, settings, m_channels, m_models);
  if (!outcome.damage.empty())
    ArchiveException("The settings file " + path + " is damaged (" + outcome.damage +
                     "). The settings read before the damage are used, defaults for the rest.")
        .ReportError();
  // A value the dialog would refuse at Print is corrected now, silently: the user never typed it.
  BringIntoRange(settings, IsMetric());
  if (outcome.selectStored) {
    SelectChannel(settings.channelName);
    SelectModel(dialog, settings.modelName);
  }
  // What every object's record is now, so that a save can tell which records this job changed
  // from those another process may have changed meanwhile.
  m_loadedSettingsRecords = SettingsRecords(m_channels, m_models);
}

// Another process (a `printers add`, a second print) may have saved while the dialog was open:
// its records are kept wherever this job left a record as it was loaded.
std::string CPrintPlugInApp::MergeWithStoredSettings(const std::string& ours, const std::string& stored) const {
  if (m_loadedSettingsRecords.empty()) return ours;
  std::optional<SettingsParts> mine = SplitSettingsFile(ours);
  const std::optional<SettingsParts> theirs = SplitSettingsFile(stored);
  if (!mine || !theirs || mine->records.size() != m_loadedSettingsRecords.size() ||
      theirs->records.size() != mine->records.size())
    return ours;
  for (std::size_t i = 0; i < mine->records.size(); ++i)
    if (mine->records[i] == m_loadedSettingsRecords[i]) mine->records[i] = theirs->records[i];
  return JoinSettingsParts(*mine);
}

void CPrintPlugInApp::SaveSettings(const DialogSettings& settings) {
  const std::string path = SettingsFilePath();
  try {
    if (m_bSettingsMayBeSaved) {
      SettingsLock lock(path);
      const StoredSettings stored = lock.Held() ? ReadStoredSettings(path) : StoredSettings{};
      std::string message;
      if (!lock.Held()) {
        message = "The settings were not saved: " + lock.Error() + ".";
      } else if (stored.state == StoredSettings::State::Refused) {
        message = stored.message + " The settings were not saved.";
      } else if (stored.MayReplace()) {
        std::string bytes = WriteSettingsFile(settings, m_channels, m_models);
        if (stored.state == StoredSettings::State::Read) bytes = MergeWithStoredSettings(bytes, stored.bytes);
        ReplaceStoredSettings(path, bytes, &message);
      }
      if (!message.empty()) FileException(message).ReportError();
    }
  } catch (const FrameworkException& e) {
    e.ReportError();
  }
  if (m_pCurrentModel) m_pCurrentModel->SaveCustomMediaSize(settings.customWidth, settings.customHeight);
}

}  // namespace vantor
