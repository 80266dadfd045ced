// Collects what is written to standard output (file descriptor 1, and the C and C++ streams on
// it) while the plug-in runs a script with "dump" actions, so the host can read the dialog
// states instead of showing them.
#pragma once
#include <string>

namespace vantor::host {

class StdoutCapture {
 public:
  // Starts collecting; throws std::runtime_error when standard output cannot be redirected.
  StdoutCapture();
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;

  // Restores standard output and returns what was written since the start.
  std::string Finish();

 private:
  int saved_ = -1;
  int file_ = -1;
};

}  // namespace vantor::host
