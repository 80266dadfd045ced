/*
 * Runs the host programs as child processes and judges the PostScript they write. A foreground run
 * is one shell command line whose output lands in files of a fresh folder and is read back once it
 * ends. A background run forks and executes the program directly, so that the test holds the pid
 * to signal and wait for. The remaining helpers work on results: one locates the printed image on
 * a rendered page and compares samples, one blanks dates so that two jobs can be compared, and one
 * computes the sRGB value expected for a Lab sample.
 */
#include "tests/host/EndToEndSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

// Linear light 0-1 to the sRGB curve. Clamping comes first, so a Lab colour outside sRGB ends at
// the channel's limit. For example 0.5 gives about 0.735, which ToByte makes 188.
double SrgbEncode(double linear) {
  linear = std::clamp(linear, 0.0, 1.0);
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

uint8_t ToByte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

}  // namespace

ProgramRun RunVantorprint(const std::vector<std::string>& args, const std::string& configHome,
                          const std::map<std::string, std::string>& env, const std::string& workingDir) {
  return RunHostProgram("vantorprint", args, configHome, env, workingDir);
}

// The variables are assignments in front of the command, so they reach this program alone and
// leave the test's own environment as it was. Those in `env` follow XDG_CONFIG_HOME and win if
// they name it too. Values and arguments are quoted for the shell, but variable names are not, so
// they must be plain identifiers. When the folder change fails, the program does not start and the
// status is the shell's.
ProgramRun RunHostProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& configHome, const std::map<std::string, std::string>& env,
                          const std::string& workingDir) {
  const std::string dir = vantor::test::MakeTempDir("e2e-run");
  std::string command = workingDir.empty() ? std::string() : "cd " + vantor::test::ShellQuoted(workingDir) + " && ";
  command += "XDG_CONFIG_HOME=" + vantor::test::ShellQuoted(configHome.empty() ? dir + "/config" : configHome);
  for (const auto& [name, value] : env) command += " " + name + "=" + vantor::test::ShellQuoted(value);
  // A program that hangs is stopped, and shows as status 124.
  command += " timeout -k 5 120 " + vantor::test::ShellQuoted(vantor::test::BinDir() + "/" + program);
  for (const std::string& a : args) command += " " + vantor::test::ShellQuoted(a);
  command += " >" + vantor::test::ShellQuoted(dir + "/out") + " 2>" + vantor::test::ShellQuoted(dir + "/err") + " </dev/null";
  const int raw = std::system(command.c_str());
  ProgramRun run;
  // -1 also covers a shell that could not be started, since system() then returns -1, which does
  // not count as a normal exit.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = vantor::test::ReadFileOrEmpty(dir + "/out");
  run.err = vantor::test::ReadFileOrEmpty(dir + "/err");
  return run;
}

BackgroundRun::BackgroundRun(const std::vector<std::string>& args, const std::string& configHome, int stdoutFd)
    : dir_(vantor::test::MakeTempDir("e2e-bg")) {
  const std::string program = vantor::test::BinDir() + "/vantorprint";
  const std::string config = configHome.empty() ? dir_ + "/config" : configHome;
  const std::string outPath = dir_ + "/out", errPath = dir_ + "/err";
  // If fork fails, pid_ stays negative: Signal then does nothing and Wait returns a default
  // ProgramRun with status -1.
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = stdoutFd >= 0 ? stdoutFd : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // The program starts with the default signal dispositions, as from a shell.
    ::signal(SIGPIPE, SIG_DFL);
    // The pointers borrow from `program` and `args`, which live until execv replaces the process.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
}

// Gives a program the test did not wait for one more second, then kills it, so no child outlives
// its object.
BackgroundRun::~BackgroundRun() {
  if (pid_ > 0 && !done_) Wait(1);
}

void BackgroundRun::Signal(int signal) const {
  // Once the child is reaped its pid may belong to another process, so nothing is sent after done_
  // is set.
  if (pid_ > 0 && !done_) ::kill(pid_, signal);
}

// Polls every 10 ms. The time is counted in sleeps, not read from a clock, so the real limit is
// slightly longer. The check comes before the sleep, so Wait(0) still notices a program that has
// already ended.
ProgramRun BackgroundRun::Wait(int seconds) {
  ProgramRun run;
  if (pid_ <= 0) return run;
  int raw = 0;
  for (int waited = 0; !done_; waited += 10) {
    const pid_t r = ::waitpid(pid_, &raw, WNOHANG);
    if (r == pid_) {
      done_ = true;
      break;
    }
    if (waited >= seconds * 1000) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &raw, 0);
      done_ = true;
      run.err = "still running after " + std::to_string(seconds) + " s; killed\n";
      break;
    }
    const timespec tenMs{0, 10 * 1000 * 1000};
    ::nanosleep(&tenMs, nullptr);
  }
  // A program killed here for running too long reports 128 + 9 = 137, and its error text starts
  // with the note set above.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  run.out = vantor::test::ReadFileOrEmpty(dir_ + "/out");
  run.err += vantor::test::ReadFileOrEmpty(dir_ + "/err");
  return run;
}

std::string CompareImageOnPage(const vantor::test::GsPage& page, int width, int height,
                               const ExpectedPixel& expected, int largest, double mean) {
  const int n = page.components;
  const uint8_t paper = n == 4 ? 0 : 255;
  // The box starts inside out, so the first non-paper pixel sets all four edges, and right stays
  // -1 on a blank page. An image whose outer row or column is entirely paper colour measures too
  // small and fails the size check.
  int left = page.width, right = -1, top = page.height, bottom = -1;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      const uint8_t* p = page.Pixel(x, y);
      if (std::all_of(p, p + n, [paper](uint8_t v) { return v == paper; })) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  std::ostringstream report;
  if (right < 0) return "the page is blank";
  if (right - left + 1 != width || bottom - top + 1 != height) {
    report << "the printed image is " << right - left + 1 << " x " << bottom - top + 1 << " device pixels at ("
           << left << ", " << top << "), the source " << width << " x " << height;
    return report.str();
  }
  size_t bad = 0;
  int worst = 0;
  double total = 0;
  uint8_t want[4] = {};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      expected(x, y, want);
      const uint8_t* got = page.Pixel(left + x, top + y);
      for (int c = 0; c < n; ++c) {
        const int diff = std::abs(int{want[c]} - int{got[c]});
        worst = std::max(worst, diff);
        total += diff;
        // Every sample beyond the limit is counted, but only the first 8 are described, which
        // keeps the report short.
        if (diff > largest && ++bad <= 8)
          report << "  pixel (" << x << ", " << y << ") sample " << c << ": want " << int{want[c]} << ", got "
                 << int{got[c]} << "\n";
      }
    }
  // The sizes matched a box of at least one pixel, so the divisor is not zero.
  const double average = total / (static_cast<double>(width) * height * n);
  if (bad == 0 && average <= mean) return "";
  return std::to_string(bad) + " samples differ by more than " + std::to_string(largest) + " (worst " +
         std::to_string(worst) + ", mean " + std::to_string(average) + "):\n" + report.str();
}

// Takes the date text from the %%CreationDate comment and replaces it wherever it occurs in the
// job, not just in that comment. Trailing spaces are dropped first so that copies without them
// match too.
std::string WithoutDate(const std::string& job) {
  const std::string key = "%%CreationDate: ";
  const size_t at = job.find(key);
  if (at == std::string::npos) return job;
  const size_t start = at + key.size();
  const size_t end = job.find_first_of("\r\n", start);
  std::string date = job.substr(start, end - start);
  while (!date.empty() && date.back() == ' ') date.pop_back();
  // An empty search text matches at every position, and the loop below would insert DATE without
  // end.
  if (date.empty()) return job;
  std::string out = job;
  for (size_t pos = out.find(date); pos != std::string::npos; pos = out.find(date, pos + 4))
    out.replace(pos, date.size(), "DATE");
  return out;
}

// Goes from Lab through XYZ to linear RGB, then applies the sRGB curve. The bytes {255, 128, 128}
// mean L 100, a 0, b 0, so fy is 1, XYZ is the white point and the result is 255, 255, 255.
void LabToSrgb(const uint8_t* lab, uint8_t* rgb) {
  const double L = lab[0] * 100.0 / 255.0, a = lab[1] - 128.0, b = lab[2] - 128.0;
  auto finv = [](double t) { return t >= 6.0 / 29 ? t * t * t : (t - 4.0 / 29) * 108.0 / 841; };
  const double fy = (L + 16) / 116;
  const double X = 0.9505 * finv(fy + a / 500), Y = finv(fy), Z = 1.0890 * finv(fy - b / 200);
  rgb[0] = ToByte(SrgbEncode(3.2406 * X - 1.5372 * Y - 0.4986 * Z));
  rgb[1] = ToByte(SrgbEncode(-0.9689 * X + 1.8758 * Y + 0.0415 * Z));
  rgb[2] = ToByte(SrgbEncode(0.0557 * X - 0.2040 * Y + 1.0570 * Z));
}

}  // namespace vantor::host::e2e
