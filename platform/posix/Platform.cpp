// Linux implementation of the operating-system services.
#include "platform/Platform.h"

#include <dirent.h>
#include <dlfcn.h>
#include <pwd.h>
#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace vantor::platform {
namespace {

// Wraps Linux calls for files, configuration paths, shared libraries, opening documents,
// interrupts and time. File operations signal failure through their return value and, if the
// caller passes a non-null error pointer, a message built while errno is still intact.
// WriteFileAtomically creates missing folders, fills a temporary file and renames it over the
// target, so a reader sees the old or the new content, not a mix. Interrupts share this flag: once
// InstallInterruptHandler has run, SIGINT sets it and ordinary code polls or clears it.
std::atomic<bool> gInterrupted{false};

// Little beyond a lock-free atomic may be touched in a signal handler, so the reaction is left to
// whoever polls the flag.
void OnInterrupt(int) { gInterrupted.store(true); }

std::string ErrorText(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

// Folds ASCII letters only, so the locale has no say and other bytes must match exactly. For
// "A.PRN" and ".prn" the tail is ".PRN", and 'P' (80) becomes 80 - 65 + 97 = 112, 'p'. An empty
// suffix matches any text.
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const auto tail = text.substr(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    auto a = static_cast<unsigned char>(tail[i]);
    auto b = static_cast<unsigned char>(suffix[i]);
    if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// Creates `dir` and its parents (mode 0700 for new folders, as a per-user config folder).
bool MakeDirs(const std::string& dir, std::string* error) {
  if (dir.empty()) return true;
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    SetError(error, dir + " is not a folder");
    return false;
  }
  const std::size_t slash = dir.find_last_of('/');
  // Parents come first: for "/a/b/c" with only "/a" present, the calls descend to "/a", then
  // "/a/b" and "/a/b/c" are made on the way back. A slash at position 0 ends the descent.
  if (slash != std::string::npos && slash > 0 && !MakeDirs(dir.substr(0, slash), error)) return false;
  // EEXIST counts as success because another process may have made the folder since the stat.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    SetError(error, ErrorText("cannot create folder", dir, errno));
    return false;
  }
  return true;
}

std::string DirOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string ModulePath() {
  // Looking up this function's own address yields the shared library that holds this code, if it
  // was built into one, rather than the host program.
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&ModulePath), &info) && info.dli_fname && *info.dli_fname) {
    char resolved[PATH_MAX];
    if (::realpath(info.dli_fname, resolved)) return resolved;
    return info.dli_fname;
  }
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::string ModuleDir() { return DirOf(ModulePath()); }

// $HOME, else the home folder of the user's account entry.
static std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// The extension brings its own dot: with HOME=/home/u and XDG_CONFIG_HOME unset or empty, ".ini"
// gives /home/u/.config/vantorprint/VNTRPRNT.ini. Nothing is created here.
std::string ConfigFilePath(std::string_view extension) {
  const std::string base = EnvOr("XDG_CONFIG_HOME", HomeDir() + "/.config");
  return base + "/vantorprint/VNTRPRNT" + std::string(extension);
}

std::string SystemDir() { return EnvOr("VANTORPRINT_SYSTEM_DIR", "/usr/share/vantorprint"); }

bool IsMetricMeasure() {
  if (const char* m = std::getenv("VANTORPRINT_MEASURE"); m && *m) {
    const std::string v(m);
    if (v == "metric") return true;
    if (v == "us") return false;
  }
  // The locale's measurement system: glibc answers 1 (metric) or 2 (US) through
  // _NL_MEASUREMENT_MEASUREMENT for the LC_MEASUREMENT category.
  locale_t loc = ::newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(0));
  if (!loc) return true;
  const char* answer = ::nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, loc);
  // The answer is a raw byte, not a digit character, hence 2 and not '2'. It is read before
  // freelocale because it may point into the locale's data.
  const bool metric = !(answer && answer[0] == 2);
  ::freelocale(loc);
  return metric;
}

bool IsTcpIpInstalled() { return true; }

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, ErrorText("cannot open", path, errno));
    return std::nullopt;
  }
  std::string data;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, ErrorText("cannot read", path, errno));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  const std::string dir = DirOf(path);
  if (!MakeDirs(dir, error)) return false;
  // The temporary file sits beside the target because rename cannot cross file systems.
  std::string temp = path + ".tmp-XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    SetError(error, ErrorText("cannot create a temporary file beside", path, errno));
    return false;
  }
  temp = name.data();
  // Keep the permissions of the file being replaced; new files get the usual 0666 & ~umask.
  struct stat st;
  mode_t mode;
  if (::stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // The umask can be read only by setting it, hence the swap to 0 and back. With mask 022 a new
    // file gets 0666 & ~022 = 0644 instead of mkstemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  // The data must reach the disk before the rename, or a crash could leave the final name on
  // incomplete content.
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    SetError(error, ErrorText("cannot write", path, errno));
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    SetError(error, ErrorText("cannot write", path, errno));
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    SetError(error, ErrorText("cannot replace", path, errno));
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// Returns bare names, not paths, in byte order because readdir promises none. A folder that cannot
// be opened gives an empty list.
std::vector<std::string> ListFiles(const std::string& dir, std::string_view suffix) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || !EndsWithIgnoreCase(name, suffix)) continue;
    if (FileExists(JoinPath(dir, name))) names.push_back(name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string out(dir);
  if (out.back() != '/') out += '/';
  out += name;
  return out;
}

void* LoadLibrary(const std::string& path, std::string* error) {
  // RTLD_NOW makes an unresolved function fail here, with a message, rather than at its first
  // call.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    SetError(error, why ? why : "cannot load " + path);
  }
  return handle;
}

void* GetProcAddress(void* library, const char* name) {
  return library ? ::dlsym(library, name) : nullptr;
}

void FreeLibrary(void* library) {
  if (library) ::dlclose(library);
}

bool OpenDocument(const std::string& path) {
  if (!FileExists(path)) return false;
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // A grandchild runs the opener so that nobody has to wait for it.
    if (::fork() == 0) {
      const int devnull = ::open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
      }
      ::execlp("xdg-open", "xdg-open", path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // This is the exit status of the intermediate child, which does not wait for the opener, so
  // xdg-open's own result is not reported.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void InstallInterruptHandler() {
  struct sigaction sa {};
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &sa, nullptr);
}

// Reads and clears in one step, so a signal arriving in between is not lost; several signals
// before a call count as one.
bool ConsumeInterrupt() { return gInterrupted.exchange(false); }
bool InterruptPending() { return gInterrupted.load(); }

uint64_t MonotonicMilliseconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

void SleepMilliseconds(unsigned ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // A handled signal ends nanosleep early even with SA_RESTART. The remaining time is written back
  // into ts, so the loop sleeps only what is left.
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace vantor::platform
