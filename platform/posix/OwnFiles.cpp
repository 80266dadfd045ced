// Linux implementation of the program's own files: bounded reading of regular files, writing
// through symbolic links, and advisory locks on lock files.
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Platform.h"

namespace vantor::platform {
namespace {

std::string Reason(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string DirOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

OwnFileStatus StatusOfKind(mode_t mode) {
  if (S_ISREG(mode)) return OwnFileStatus::Read;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return OwnFileStatus::Device;
  return OwnFileStatus::NotRegular;
}

// The file a chain of symbolic links ends at (the path itself when it is no link). A link
// whose target is missing gives that target, so writing creates it.
std::string FinalTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), buffer, sizeof buffer - 1);
    if (n <= 0) return current;
    std::string target(buffer, static_cast<std::size_t>(n));
    current = target.front() == '/' ? target : DirOf(current) + "/" + target;
  }
  return current;
}

// Creates the folders above `path` that are missing (0700: a per-user configuration folder).
void MakeParents(const std::string& path) {
  const std::string dir = DirOf(path);
  if (dir == "." || dir == "/") return;
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) return;
  MakeParents(dir);
  ::mkdir(dir.c_str(), 0700);
}

}  // namespace

OwnFile ReadOwnFile(const std::string& path, std::size_t maxBytes) {
  OwnFile file;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    const int err = errno;
    struct stat link;
    // A dangling link or a missing file: nothing stored yet. Anything else hides a file.
    if (err == ENOENT || err == ENOTDIR) {
      file.status = ::lstat(path.c_str(), &link) == 0 && !S_ISLNK(link.st_mode) ? OwnFileStatus::Unreadable
                                                                                : OwnFileStatus::Missing;
      if (file.status == OwnFileStatus::Unreadable) file.error = Reason("cannot open", path, err);
    } else {
      file.status = OwnFileStatus::Unreadable;
      file.error = Reason("cannot open", path, err);
    }
    return file;
  }
  file.status = StatusOfKind(st.st_mode);
  if (file.status != OwnFileStatus::Read) return file;
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    file.status = OwnFileStatus::TooLarge;
    return file;
  }
  // Non-blocking, so a FIFO put in the file's place after the check cannot hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    file.status = OwnFileStatus::Unreadable;
    file.error = Reason("cannot open", path, errno);
    return file;
  }
  if (::fstat(fd, &st) != 0 || StatusOfKind(st.st_mode) != OwnFileStatus::Read) {
    file.status = ::fstat(fd, &st) == 0 ? StatusOfKind(st.st_mode) : OwnFileStatus::Unreadable;
    ::close(fd);
    return file;
  }
  // One byte more than allowed tells a file that grew after the check.
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      file.status = OwnFileStatus::Unreadable;
      file.error = Reason("cannot read", path, errno);
      file.bytes.clear();
      break;
    }
    if (n == 0) break;
    file.bytes.append(buffer, static_cast<std::size_t>(n));
    if (file.bytes.size() > maxBytes) {
      file.status = OwnFileStatus::TooLarge;
      file.bytes.clear();
      break;
    }
  }
  ::close(fd);
  return file;
}

bool WriteFileThroughLinks(const std::string& path, std::string_view bytes, std::string* error) {
  return WriteFileAtomically(FinalTarget(path), bytes, error);
}

int LockFile(const std::string& lockPath, bool exclusive, unsigned waitMs, std::string* error) {
  MakeParents(lockPath);
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    SetError(error, Reason("cannot open the lock file", lockPath, errno));
    return -1;
  }
  const uint64_t start = MonotonicMilliseconds();
  unsigned pause = 2;
  for (;;) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return fd;
    const int err = errno;
    if (err != EWOULDBLOCK && err != EINTR) {
      SetError(error, Reason("cannot lock", lockPath, err));
      break;
    }
    const uint64_t waited = MonotonicMilliseconds() - start;
    if (waited >= waitMs) {
      SetError(error, "another program held " + lockPath + " for more than " + std::to_string(waitMs / 1000) +
                          " seconds");
      break;
    }
    // Short pauses first (a save takes milliseconds), longer ones while the wait goes on.
    SleepMilliseconds(static_cast<unsigned>(std::min<uint64_t>(pause, waitMs - waited)));
    if (pause < 50) pause *= 2;
  }
  ::close(fd);
  return -1;
}

void UnlockFile(int handle) {
  if (handle < 0) return;
  ::flock(handle, LOCK_UN);
  ::close(handle);
}

}  // namespace vantor::platform
