// The Windows build run under Wine for the tests: one private Wine prefix and one Wine server
// for the whole test program (the prefix is created once, its first start takes seconds), and
// each run in a folder of its own holding a copy of the programs, so that the settings file the
// module keeps beside itself belongs to that run.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace vantor::test::wine {

struct WineRun {
  int status = -1;
  std::string out, err;
};

// The Windows build's folder (build-win32/bin); empty when it was not built.
std::string WindowsBinDir();
// The 64-bit Windows build's folder (build-win64/bin); empty when it was not built.
std::string Windows64BinDir();
// Why the Windows programs cannot be run here (no Windows build, no Wine), or empty when they
// can. The tests are skipped then.
std::string Unavailable();
// Why Wine, although installed, cannot run them (the prefix cannot be made); the tests fail.
std::string SessionFailure();

// Skips the test when there is nothing to run, fails it when Wine does not work.
#define VANTOR_REQUIRE_WINE()                                                          \
  do {                                                                                 \
    if (const std::string why = ::vantor::test::wine::Unavailable(); !why.empty())     \
      GTEST_SKIP() << why;                                                             \
    ASSERT_EQ(::vantor::test::wine::SessionFailure(), "");                             \
  } while (0)

// The Wine prefix the programs run in.
std::string PrefixDir();
// The virtual screen (Xvfb) the programs run on, empty when there is none.
std::string Display();
// The shell variables every Wine run gets ("WINEPREFIX=... DISPLAY=... "), for a test that
// starts a program itself.
std::string WineEnvironment();

// A Linux path as the Windows programs see it (Z: is the Linux root).
std::string WindowsPath(const std::string& linuxPath);

// A folder with the module, the socket library and the host program, ready to run.
class Install {
 public:
  // `binDir`: the build to copy (the 32-bit one unless named).
  explicit Install(const std::string& hint, const std::string& binDir = WindowsBinDir());
  const std::string& Dir() const { return dir_; }
  // The settings file the module writes beside itself.
  std::string SettingsFile() const { return dir_ + "/VNTRPRNT.ini"; }
  // Runs vantorprint.exe with `args` (Windows paths where paths are meant) and the variables in
  // `env`; standard input is empty, a run that hangs is stopped (status 124).
  WineRun Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
              const std::string& workingDir = std::string()) const;
  // Runs another program of the Windows build's folder.
  WineRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env = {}) const;

 private:
  std::string dir_;
};

// Runs the Linux build's vantorprint in `workingDir` with its settings in `configHome`.
WineRun RunLinux(const std::vector<std::string>& args, const std::string& configHome,
                 const std::map<std::string, std::string>& env, const std::string& workingDir);
// The settings file the Linux build keeps under `configHome`.
std::string LinuxSettingsFile(const std::string& configHome);

// The environment both builds get in the comparisons: a fixed clock and measurement unit.
std::map<std::string, std::string> FixedEnvironment();

}  // namespace vantor::test::wine
