// Loading and saving the settings file at its place beside the user's configuration.
#include "framework/Dialog.h"
#include "framework/Exceptions.h"
#include "platform/Platform.h"
#include "plugin/PrintPlugInApp.h"
#include "plugin/SettingsFile.h"
#include "printers/BasePrinter.h"

namespace vantor {

void CPrintPlugInApp::LoadSettings(Dialog& dialog, DialogSettings& settings) {
  const std::string path = platform::ConfigFilePath(".ini");
  std::string error;
  const std::optional<std::string> bytes = platform::ReadWholeFile(path, &error);
  if (!bytes) {
    // A missing file is the first run; one that exists but cannot be read is worth a word.
    if (platform::FileExists(path))
      FileException("The settings file " + path + " could not be read (" + error +
                    "). The default settings are used.")
          .ReportError();
    return;
  }
  const SettingsReadOutcome outcome = ReadSettingsFile(*bytes, settings, m_channels, m_models);
  if (!outcome.damage.empty())
    ArchiveException("The settings file " + path + " is damaged (" + outcome.damage +
                     "). The settings read before the damage are used, defaults for the rest.")
        .ReportError();
  if (outcome.selectStored) {
    SelectChannel(settings.channelName);
    SelectModel(dialog, settings.modelName);
  }
}

void CPrintPlugInApp::SaveSettings(const DialogSettings& settings) {
  const std::string path = platform::ConfigFilePath(".ini");
  try {
    const std::string bytes = WriteSettingsFile(settings, m_channels, m_models);
    std::string error;
    // The new file replaces the old one only once it is complete.
    if (!platform::WriteFileAtomically(path, bytes, &error))
      FileException("The settings could not be saved to " + path + " (" + error +
                    "). The previous settings are kept.")
          .ReportError();
  } catch (const FrameworkException& e) {
    e.ReportError();
  }
  if (m_pCurrentModel) m_pCurrentModel->SaveCustomMediaSize(settings.customWidth, settings.customHeight);
}

}  // namespace vantor
