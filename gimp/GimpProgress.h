// The export's progress in GIMP's own progress bar (the image window's status bar, or nothing
// in batch mode) instead of a line on a terminal.
#pragma once
#include "host/ProgressBar.h"

namespace vantor::gimp {

class GimpProgress : public host::ProgressBar {
 public:
  GimpProgress();
  ~GimpProgress() override;
  void Update(int32_t done, int32_t total) override;
  void Finish() override;

 private:
  bool running_ = false;
  int lastPermille_ = -1;
};

}  // namespace vantor::gimp
