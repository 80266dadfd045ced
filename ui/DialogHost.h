// What the main print dialog needs from the application that runs it: the registries of
// channels and models, the settings file and the host's image description. The application
// object implements it; the dialog sits below the application and knows it only through this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/ExportRecord.h"
#include "postscript/PrintSettings.h"
#include "ui/DialogSettings.h"

namespace vantor {

class CBaseOutput;
class CBasePrinter;
class ControlSet;
class Dialog;

class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // Registries.
  virtual void GetModelNames(std::vector<std::string>& list) = 0;
  // Fills `list` with the offered channel names and returns the number of registry entries.
  virtual int GetChannelNames(std::vector<std::string>& list) = 0;
  virtual CBaseOutput* SelectChannel(const std::string& name) = 0;
  // Makes the model current; a change hides the model rows of `dialog` and shows the new ones.
  virtual CBasePrinter* SelectModel(Dialog& dialog, const std::string& name) = 0;
  // Refills combo `comboId` with the current channel's ports and sets `port` to the selection.
  virtual void FillPorts(ControlSet& controls, int comboId, std::string& port) = 0;
  virtual void GetPortsOf(const std::string& channelName, std::vector<std::string>& list) = 0;
  virtual int GetDefaultModelNameId() const = 0;
  virtual CBaseOutput* CurrentChannel() const = 0;
  virtual CBasePrinter* CurrentModel() const = 0;

  // Settings file: reads the dialog's values and every object's record, then selects the stored
  // channel and model in `dialog`. A missing file leaves everything at its defaults.
  virtual void LoadSettings(Dialog& dialog, DialogSettings& settings) = 0;
  // The dialog works in millimetres.
  virtual void SetMetric(bool metric) = 0;
  virtual bool IsMetric() const = 0;

  // The host's record of the current call (image size, mode, resolutions, callbacks).
  virtual ExportRecord* Record() const = 0;
  // Stores a host error met while the dialog read image rows (the colour preview).
  virtual void SetResult(int16_t result) = 0;

  // Writes the complete job that Print would send with `settings` through the current model
  // into the file `path`, reading the image rows from the host; nothing is sent to a printer and
  // nothing is saved. False with the reason in `error` when it cannot.
  virtual bool WriteProofJob(const PrintSettings& /*settings*/, const std::string& /*path*/, std::string& error) {
    error = "This program cannot make proofs.";
    return false;
  }
};

}  // namespace vantor
