/*
 * Builds shell command lines that run the Windows programs under Wine, or the Linux program
 * directly, and returns their exit status and output. The first call that needs the session
 * creates it: a virtual screen if Xvfb is present, then a Wine prefix and its server, which later
 * runs share through the same environment string. RunIn joins that string, the test's own
 * variables and the program, and Capture adds the arguments and redirections. Tests check
 * Unavailable() and SessionFailure() first, since Install copies files from a build that has to
 * exist.
 */
#include "tests/win32/WineSession.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "tests/support/TestSupport.h"

namespace vantor::test::wine {
namespace {

namespace fs = std::filesystem;

// A build counts as present only when all of these exist, and Install copies the same list, so a
// name added here turns an older build into an absent one.
const char* const kPrograms[] = {"VNTRPRNT.8BE", "OSTSOCK.DLL", "vantorprint.exe", "export_record_layout.exe"};

// A shell ended by a signal, or a system() call that could not start one, gives -1, which no exit
// status can equal.
int Status(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

// The one prefix and server of this test program: created on first use, the server kept
// running (persistent) so every later start is quick, and ended when the program exits.
class Session {
 public:
  static Session& Get() {
    static Session session;
    return session;
  }
  const std::string& Prefix() const { return prefix_; }
  const std::string& Problem() const { return problem_; }
  const std::string& Failure() const { return failure_; }
  const std::string& Display() const { return display_; }
  std::string Environment() const {
    return "WINEPREFIX=" + vantor::test::ShellQuoted(prefix_) + " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' DISPLAY=" +
           vantor::test::ShellQuoted(display_) + " ";
  }

  // The server is ended before the screen its programs draw on. An empty prefix_ means that the
  // constructor returned early, so no server was started.
  ~Session() {
    if (!prefix_.empty()) std::system((Environment() + "wineserver -k >/dev/null 2>&1").c_str());
    if (xvfb_ > 0) {
      ::kill(xvfb_, SIGTERM);
      ::waitpid(xvfb_, nullptr, 0);
    }
  }

 private:
  Session() {
    if (WindowsBinDir().empty()) {
      problem_ = "the Windows build (build-win32) is not there; scripts/build-win32.sh builds it";
      return;
    }
    if (std::system("command -v wine >/dev/null 2>&1") != 0) {
      problem_ = "wine is not installed";
      return;
    }
    // The screen has to come first, because Environment() puts display_ into the commands that
    // start the server and create the prefix.
    StartXvfb();
    prefix_ = MakeTempDir("wine-prefix");
    // A persistent server first, so that it serves the prefix's creation and every later run.
    const int made = std::system((Environment() + "wineserver -p >/dev/null 2>&1 && " + Environment() +
                                  "wineboot -i >/dev/null 2>&1").c_str());
    if (Status(made) != 0) failure_ = "wine could not create a prefix in " + prefix_;
  }

  // A virtual screen for the whole session, so the dialogs can be shown; without Xvfb the
  // programs run with no display and only the dialog tests are skipped.
  void StartXvfb() {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return;
    for (int n = 140; n < 200; ++n) {
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (fs::exists(lock) || fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
      const std::string name = ":" + std::to_string(n);
      const pid_t pid = ::fork();
      if (pid < 0) return;
      if (pid == 0) {
        ::freopen("/dev/null", "w", stderr);
        ::freopen("/dev/null", "w", stdout);
        ::execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
      }
      bool exited = false;  // the number was taken meanwhile
      // Waits up to 100 times 50 ms, about 5 seconds, for the socket that shows the screen is up.
      for (int wait = 0; wait < 100 && !exited; ++wait) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
          xvfb_ = pid;
          display_ = name;
          return;
        }
        exited = ::waitpid(pid, nullptr, WNOHANG) == pid;
        if (!exited) ::usleep(50 * 1000);
      }
      // A child that exited was already reaped by waitpid above, so its process number must not be
      // signalled; only one that still hangs is.
      if (!exited) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
      }
    }
  }

  std::string prefix_;
  std::string display_;
  pid_t xvfb_ = -1;
  std::string problem_;  // nothing to run: the tests are skipped
  std::string failure_;  // Wine is there but does not work: the tests fail
};

// The arguments are appended to `command`, which must therefore end with the program. In "cd X &&
// program" the redirections belong to the program alone, so a failed cd gives a non-zero status
// and no captured text.
WineRun Capture(std::string command, const std::vector<std::string>& args) {
  const std::string io = MakeTempDir("run");
  for (const std::string& a : args) command += " " + vantor::test::ShellQuoted(a);
  command += " >" + vantor::test::ShellQuoted(io + "/out") + " 2>" + vantor::test::ShellQuoted(io + "/err") + " </dev/null";
  WineRun run;
  run.status = Status(std::system(command.c_str()));
  run.out = ReadFileOrEmpty(io + "/out");
  run.err = ReadFileOrEmpty(io + "/err");
  return run;
}

WineRun RunIn(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env, const std::string& workingDir = std::string()) {
  // `dir` is used after the cd, so a relative one would be looked up from workingDir. The
  // variables in `env` follow the session's, so an entry of the same name wins.
  std::string command = workingDir.empty() ? std::string() : "cd " + vantor::test::ShellQuoted(workingDir) + " && ";
  command += Session::Get().Environment();
  for (const auto& [name, value] : env) command += name + "=" + vantor::test::ShellQuoted(value) + " ";
  // timeout sends TERM after 120 seconds, and KILL 5 seconds later if the program is still there.
  command += "timeout -k 5 120 wine " + vantor::test::ShellQuoted(dir + "/" + program);
  return Capture(command, args);
}

}  // namespace

static std::string CompleteBuild(const std::string& dir) {
  for (const char* program : kPrograms)
    if (!fs::exists(dir + "/" + program)) return std::string();
  return dir;
}

std::string WindowsBinDir() { return CompleteBuild(VANTOR_WIN32_BIN_DIR); }
std::string Windows64BinDir() { return CompleteBuild(VANTOR_WIN64_BIN_DIR); }

std::string Unavailable() { return Session::Get().Problem(); }
std::string PrefixDir() { return Session::Get().Prefix(); }
std::string Display() { return Session::Get().Display(); }
std::string WineEnvironment() { return Session::Get().Environment(); }
std::string SessionFailure() { return Session::Get().Failure(); }

std::string WindowsPath(const std::string& linuxPath) {
  // "/tmp/a/../b.tif" becomes "Z:\tmp\b.tif"; a relative path is first completed from the current
  // folder.
  std::string out = "Z:";
  for (char c : fs::absolute(linuxPath).lexically_normal().string()) out += c == '/' ? '\\' : c;
  return out;
}

// An empty binDir makes the first copy throw, so the test must have checked for the build before.
Install::Install(const std::string& hint, const std::string& binDir) : dir_(MakeTempDir("win32-" + hint)) {
  for (const char* program : kPrograms)
    fs::copy_file(binDir + "/" + program, dir_ + "/" + program, fs::copy_options::overwrite_existing);
  // The help pages the module's Help buttons open from its folder.
  for (const auto& entry : fs::directory_iterator(binDir))
    if (entry.path().extension() == ".html") fs::copy_file(entry.path(), dir_ + "/" + entry.path().filename().string());
}

WineRun Install::Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                     const std::string& workingDir) const {
  return RunIn(dir_, "vantorprint.exe", args, env, workingDir);
}

WineRun RunLinux(const std::vector<std::string>& args, const std::string& configHome,
                 const std::map<std::string, std::string>& env, const std::string& workingDir) {
  std::string command = "cd " + vantor::test::ShellQuoted(workingDir) + " && XDG_CONFIG_HOME=" + vantor::test::ShellQuoted(configHome) + " ";
  for (const auto& [name, value] : env) command += name + "=" + vantor::test::ShellQuoted(value) + " ";
  command += "timeout -k 5 120 " + vantor::test::ShellQuoted(BinDir() + "/vantorprint");
  return Capture(command, args);
}

std::string LinuxSettingsFile(const std::string& configHome) { return configHome + "/vantorprint/VNTRPRNT.ini"; }

WineRun Install::RunProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env) const {
  return RunIn(dir_, program, args, env);
}

std::map<std::string, std::string> FixedEnvironment() {
  // Jobs made at different moments can be compared byte for byte only if the date and unit do not
  // come from the machine.
  return {{"SOURCE_DATE_EPOCH", "1766052000"}, {"VANTORPRINT_MEASURE", "us"}, {"TZ", "UTC"}};
}

}  // namespace vantor::test::wine
