// Output files for the file channel, opened as a shell redirection opens them.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "platform/Platform.h"

namespace vantor::platform {

namespace {

// Links followed at most, as the system does before it reports a loop.
constexpr int kMaxLinks = 40;

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Names the system makes up itself: /dev/stdout and /dev/fd/N lead into /proc, whose links
// stand for whatever a descriptor holds (a pipe, a terminal). They are opened, never resolved
// or replaced.
bool IsSystemName(const std::string& path) {
  char folder[PATH_MAX];
  if (!::realpath(FolderOf(path).c_str(), folder)) return false;
  return std::string(folder).rfind("/proc/", 0) == 0 || std::string(folder) == "/proc";
}

// Follows the symbolic links at `path` (the last component only, as open() does), so the job
// replaces the link's target and the link stays. False with the reason for a loop.
bool FollowLinks(const std::string& path, std::string* resolved, bool* systemName, std::string* error) {
  std::string current = path;
  for (int i = 0; i <= kMaxLinks; ++i) {
    if (IsSystemName(current)) {
      *systemName = true;
      *resolved = path;
      return true;
    }
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *resolved = current;
      return true;
    }
    char target[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
    if (n < 0) {
      SetError(error, strerror(errno));
      return false;
    }
    std::string next(target, static_cast<std::size_t>(n));
    if (next.empty()) {
      SetError(error, strerror(ENOENT));
      return false;
    }
    current = next.front() == '/' ? next : FolderOf(current) + "/" + next;
  }
  SetError(error, strerror(ELOOP));
  return false;
}

std::string RandomSuffix() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 gen(seed());
  std::string s;
  for (int i = 0; i < 8; ++i) s += kChars[gen() % (sizeof kChars - 1)];
  return s;
}

}  // namespace

std::optional<OutputTarget> ResolveOutputTarget(const std::string& path, std::string* error) {
  if (path.empty()) {
    SetError(error, strerror(ENOENT));
    return std::nullopt;
  }
  OutputTarget target;
  bool systemName = false;
  if (!FollowLinks(path, &target.path, &systemName, error)) return std::nullopt;
  struct stat st;
  const bool exists = ::stat(target.path.c_str(), &st) == 0;
  if (systemName || (exists && !S_ISREG(st.st_mode))) {
    if (exists && S_ISDIR(st.st_mode)) {
      SetError(error, strerror(EISDIR));
      return std::nullopt;
    }
    target.inPlace = true;
    return target;
  }
  if (exists) {
    // A file the user may not write is refused, as the shell refuses it; opening it for
    // writing without truncating changes nothing.
    const int fd = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      SetError(error, strerror(errno));
      return std::nullopt;
    }
    ::close(fd);
  }
  return target;
}

int CreateOutputTemporary(const OutputTarget& target, std::string* tempPath, std::string* error) {
  // A short hidden name: it fits beside a name of any length, and a file left behind by a
  // killed run is never taken for a finished job.
  const std::string folder = FolderOf(target.path);
  struct stat existing;
  const bool replaces = ::stat(target.path.c_str(), &existing) == 0;
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::string candidate = folder + "/.vantorprint-" + RandomSuffix() + ".part";
    // 0666 under the umask, as the shell creates a new file.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      SetError(error, strerror(errno));
      return -1;
    }
    if (replaces) {
      // The job takes the place of the existing file with its permissions and owner.
      if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())
        (void)::fchown(fd, existing.st_uid, existing.st_gid);
      ::fchmod(fd, existing.st_mode & 07777);
    }
    *tempPath = candidate;
    return fd;
  }
  SetError(error, strerror(EEXIST));
  return -1;
}

bool CommitOutputTemporary(int handle, const std::string& tempPath, const OutputTarget& target,
                           std::string* error) {
  bool ok = ::fsync(handle) == 0 || errno == EINVAL;
  if (!ok) SetError(error, strerror(errno));
  if (::close(handle) != 0 && ok) {
    ok = false;
    SetError(error, strerror(errno));
  }
  if (ok && ::rename(tempPath.c_str(), target.path.c_str()) != 0) {
    ok = false;
    SetError(error, strerror(errno));
  }
  if (!ok) ::unlink(tempPath.c_str());
  return ok;
}

InPlaceOpen OpenOutputInPlace(const std::string& path, int* handle, std::string* error) {
  // A regular file reached through /proc (standard output redirected to a file) is truncated
  // as the shell truncates it; nothing is ever created here.
  struct stat st {};
  const bool regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (regular ? O_TRUNC : 0));
  } while (fd < 0 && errno == EINTR);
  *handle = fd;
  if (fd >= 0) return InPlaceOpen::Opened;
  if (errno == ENXIO && S_ISFIFO(st.st_mode)) return InPlaceOpen::NoReader;
  SetError(error, strerror(errno));
  return InPlaceOpen::Failed;
}

}  // namespace vantor::platform
