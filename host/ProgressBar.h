// A one-line progress bar on standard error, drawn only when standard error is a terminal.
#pragma once
#include <cstdint>

namespace vantor::host {

class ProgressBar {
 public:
  // `enabled` false draws nothing (standard error is a file or a pipe).
  explicit ProgressBar(bool enabled) : enabled_(enabled) {}
  ~ProgressBar() { Finish(); }
  static bool StandardErrorIsTerminal();

  void Update(int32_t done, int32_t total);
  // Ends the line if a bar was drawn.
  void Finish();

 private:
  bool enabled_;
  bool drawn_ = false;
  int lastPermille_ = -1;
};

}  // namespace vantor::host
