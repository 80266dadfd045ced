// Linux implementation of the program runner and the temporary folders.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Platform.h"

namespace vantor::platform {
namespace {

std::string TemporaryRoot() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? std::string(dir) : std::string("/tmp");
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// In the child: standard input from /dev/null, output and errors to `output`, then the program.
// Only async-signal-safe calls between fork and exec.
[[noreturn]] void StartChild(const char* program, char* const argv[], const char* output, int maxDescriptor) {
  ::setpgid(0, 0);  // its own process group, so a time-out ends whatever it started too
  // Nothing of the host's (its windows' connections, the job's files) reaches the program.
  for (int fd = 3; fd < maxDescriptor; ++fd) ::close(fd);
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = ::open(output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (in < 0 || out < 0) ::_exit(127);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(out, 2);
  ::execv(program, argv);
  ::_exit(127);
}

}  // namespace

std::string MakeTemporaryFolder(std::string_view prefix, std::string* error) {
  std::string pattern = TemporaryRoot() + "/" + std::string(prefix) + "-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    if (error) *error = "cannot create a temporary folder in " + TemporaryRoot() + ": " + std::strerror(errno);
    return std::string();
  }
  return pattern;
}

void RemoveFolder(const std::string& path) {
  if (path.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::string FindProgram(std::string_view name) {
  if (name.empty()) return std::string();
  if (name.find('/') != std::string_view::npos) return IsExecutableFile(std::string(name)) ? std::string(name) : "";
  const char* path = std::getenv("PATH");
  const std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) end = dirs.size();
    const std::string_view dir = dirs.substr(start, end - start);
    const std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + std::string(name);
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return std::string();
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& outputPath, unsigned timeoutMs, const std::function<bool()>& stop) {
  ProgramRun run;
  // Everything the child needs is built before the fork.
  std::vector<std::string> words;
  words.push_back(program);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const long openMax = ::sysconf(_SC_OPEN_MAX);
  const int maxDescriptor = openMax > 0 && openMax < 65536 ? static_cast<int>(openMax) : 65536;

  const pid_t pid = ::fork();
  if (pid < 0) {
    run.error = std::string("cannot start ") + program + ": " + std::strerror(errno);
    return run;
  }
  if (pid == 0) StartChild(program.c_str(), argv.data(), outputPath.c_str(), maxDescriptor);
  ::setpgid(pid, pid);  // also here, so the group exists whichever side runs first

  // Wait for it, in short steps, until it ends or its time is up.
  const uint64_t deadline = MonotonicMilliseconds() + timeoutMs;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      run.error = std::string("lost track of ") + program + ": " + std::strerror(errno);
      return run;
    }
    // Its own process group does not hear the terminal's Ctrl-C: the caller's stop passes it on.
    const bool interrupted = stop && stop();
    if (interrupted || MonotonicMilliseconds() >= deadline) {
      ::kill(-pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      run.outcome = interrupted ? ProgramRun::Interrupted : ProgramRun::TimedOut;
      return run;
    }
    SleepMilliseconds(10);
  }
  run.outcome = ProgramRun::Exited;
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return run;
}

}  // namespace vantor::platform
