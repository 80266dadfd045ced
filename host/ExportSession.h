// One export as the image editor runs it: fills the export record from the image, offers the
// callbacks (abortProc, progressProc, advanceState, displayPixels), and calls the plug-in's
// Prepare, Start, Continue until the request is empty or an error, then Finish.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/ImageSource.h"
#include "host/PluginModule.h"
#include "host/PreviewRaster.h"
#include "host/ProgressBar.h"
#include "hostapi/ExportRecord.h"

namespace vantor::host {

// Results the host itself gives to advanceState and displayPixels.
constexpr int16_t kHostReadError = -36;     // the image file could not be read (ioErr)
constexpr int16_t kHostBadRequest = -50;    // the request lies outside the image (paramErr)

struct JobOutcome {
  int16_t result = 0;        // the plug-in's last result, or the host's error
  bool badModeAtPrepare = false;
  bool rowsRequested = false;  // Start asked for image data (the dialog ended with Print)
  bool completed = false;      // every requested row was delivered and the request ended empty
  int64_t rowsDelivered = 0;
  std::string hostError;       // the host's own failure (an unreadable row), if any
};

class ExportSession {
 public:
  // `progress` and `preview` may be null.
  ExportSession(const PluginModule& plugin, ImageSource& image, std::string documentName,
                ProgressBar* progress, PreviewRaster* preview);

  // Runs the whole export with `script` handed to the plug-in before Start ("" = interactive).
  JobOutcome Run(const std::string& script);

 private:
  friend struct Callbacks;

  void FillRecord();
  int16_t Call(int16_t selector);
  bool HasRequest() const;
  // Delivers the requested rows and planes into the data buffer.
  int16_t Deliver();

  const PluginModule& plugin_;
  ImageSource& image_;
  std::string documentName_;
  ProgressBar* progress_;
  PreviewRaster* preview_;
  ExportRecord record_{};
  JobOutcome outcome_;
};

// Calls selector 0 (About) with `script` handed over first; returns the plug-in's result.
int16_t RunAbout(const PluginModule& plugin, const std::string& script);

// 16.16 fixed point that the plug-in's conversion (three decimals, truncated) reads back as
// `value` rounded to three decimals.
VFixed ToFixed(double value);

}  // namespace vantor::host
