// Collects what is written to standard output (file descriptor 1, and the C and C++ streams on
// it) while the plug-in runs a script with "dump" actions, so the host can read the dialog
// states instead of showing them. It collects standard error the same way when given its
// descriptor (2): the plug-in's headless messages, for a host that shows them itself.
#pragma once
#include <string>

namespace vantor::host {

class StdoutCapture {
 public:
  // Starts collecting; throws std::runtime_error when the descriptor cannot be redirected.
  explicit StdoutCapture(int descriptor = 1);
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;

  // Restores the descriptor and returns what was written to it since the start.
  std::string Finish();

 private:
  int descriptor_;
  int saved_ = -1;
  int file_ = -1;
};

}  // namespace vantor::host
