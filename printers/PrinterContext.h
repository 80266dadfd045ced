// What a printer model needs to know about the job that is not its own: the host image's
// mode, whether the dialog works in millimetres and whether the dialog is validating its values
// because Print was pressed. The application (or the dialog) sets it before the dialog opens
// and keeps it current; models only read it.
#pragma once
#include <cstdint>

namespace vantor {

// Host image modes the models test.
constexpr int16_t kImageModeRGB = 3;
constexpr int16_t kImageModeLab = 9;

struct PrinterContext {
  // The host's image mode (ExportRecord::imageMode) of the job being printed.
  int16_t nImageMode = kImageModeRGB;
  // The dialog shows lengths in millimetres (its measurement setting read at start).
  bool bMetric = false;
  // True only while the dialog checks its values after Print: models with a custom size then
  // show their range messages and make SetCustomMediaSize return 0 on a clamp; at any other
  // time they clamp silently.
  bool bValidatingForPrint = false;
};

// The one context of the module.
PrinterContext& CurrentPrinterContext();

// Sets bValidatingForPrint for the lifetime of the guard (the dialog wraps its Print checks).
class PrintValidationScope {
 public:
  PrintValidationScope() : previous_(CurrentPrinterContext().bValidatingForPrint) {
    CurrentPrinterContext().bValidatingForPrint = true;
  }
  ~PrintValidationScope() { CurrentPrinterContext().bValidatingForPrint = previous_; }
  PrintValidationScope(const PrintValidationScope&) = delete;
  PrintValidationScope& operator=(const PrintValidationScope&) = delete;

 private:
  bool previous_;
};

}  // namespace vantor
