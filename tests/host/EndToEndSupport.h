// The vantorprint program run as a user runs it, for the end-to-end tests: each run gets its own
// settings folder, and the jobs it writes are rendered by Ghostscript and compared with the
// source pixels.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/Ghostscript.h"

namespace vantor::host::e2e {

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// Runs build/bin/vantorprint with `args` and XDG_CONFIG_HOME = `configHome` (a fresh folder when
// empty), plus the variables in `env`; standard input is empty. It runs in `workingDir` when one
// is given.
ProgramRun RunVantorprint(const std::vector<std::string>& args, const std::string& configHome = std::string(),
                          const std::map<std::string, std::string>& env = {},
                          const std::string& workingDir = std::string());
// The same with another program of build/bin that takes vantorprint's arguments.
ProgramRun RunHostProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& configHome = std::string(),
                          const std::map<std::string, std::string>& env = {},
                          const std::string& workingDir = std::string());

// vantorprint running in the background, for tests that signal it or read its standard
// output through a pipe. Standard error goes to a file; standard input is empty.
class BackgroundRun {
 public:
  // `stdoutFd` >= 0 becomes the program's standard output (the caller keeps its own copy);
  // otherwise standard output goes to a file like standard error.
  BackgroundRun(const std::vector<std::string>& args, const std::string& configHome, int stdoutFd = -1);
  ~BackgroundRun();
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  void Signal(int signal) const;
  // Waits up to `seconds` for the program to end (killing it after that); its exit status, or
  // 128 + the signal that ended it, and what it printed.
  ProgramRun Wait(int seconds = 30);
  bool Exited() const { return done_; }

 private:
  int pid_ = -1;
  bool done_ = false;
  std::string dir_;
};

// The expected device colour of image pixel (x, y): 3 samples (RGB) or 4 (CMYK, 0 = no ink).
using ExpectedPixel = std::function<void(int x, int y, uint8_t* out)>;

// Finds the image on `page` (the smallest rectangle holding every non-paper pixel) and compares it
// with `expected`, `width` x `height` pixels. Empty when every sample is within `largest` and
// the mean difference within `mean`; otherwise a description of what differs.
std::string CompareImageOnPage(const vantor::test::GsPage& page, int width, int height,
                               const ExpectedPixel& expected, int largest = 0, double mean = 0);

// The job with its creation date and time blanked: they are the only bytes that differ
// between two prints of one image.
std::string WithoutDate(const std::string& job);

// sRGB of an editor Lab sample (L 0-255 for 0-100, a and b offset by 128), D65 white.
void LabToSrgb(const uint8_t* lab, uint8_t* rgb);

}  // namespace vantor::host::e2e
