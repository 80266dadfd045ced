// A one-line progress bar on standard error, drawn only when standard error is a terminal.
// Other hosts show progress their own way by overriding Update and Finish.
#pragma once
#include <cstdint>

namespace vantor::host {

class ProgressBar {
 public:
  // `enabled` false draws nothing (standard error is a file or a pipe).
  explicit ProgressBar(bool enabled) : enabled_(enabled) {}
  virtual ~ProgressBar() { ProgressBar::Finish(); }
  static bool StandardErrorIsTerminal();

  virtual void Update(int32_t done, int32_t total);
  // Ends the line if a bar was drawn.
  virtual void Finish();

 private:
  bool enabled_;
  bool drawn_ = false;
  int lastPermille_ = -1;
};

}  // namespace vantor::host
