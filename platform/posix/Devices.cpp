// Local printer devices for the port channel: listing, non-blocking writes, waiting.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "platform/Platform.h"

namespace vantor::platform {

namespace {

// Appends dir/NAME for every entry whose name starts with `prefix` and is a character device.
void AddDevices(const std::string& dir, const char* prefix, std::vector<std::string>& out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> found;
  while (dirent* e = readdir(d)) {
    if (strncmp(e->d_name, prefix, strlen(prefix)) != 0) continue;
    std::string path = dir + "/" + e->d_name;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) found.push_back(path);
  }
  closedir(d);
  std::sort(found.begin(), found.end());
  out.insert(out.end(), found.begin(), found.end());
}

bool IsGoneError(int error) {
  return error == EPIPE || error == ENXIO || error == ENODEV || error == EIO || error == ENOENT ||
         error == EBADF;
}

// write() with SIGPIPE held back: a FIFO whose reader went away must give EPIPE, not kill the
// host. A SIGPIPE raised by this write is taken off the queue before the mask is restored.
ssize_t WriteWithoutSigpipe(int fd, const void* data, size_t length) {
  sigset_t pipeOnly, old;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
  ssize_t n = write(fd, data, length);
  const int saved = errno;
  if (n < 0 && saved == EPIPE && !wasPending) {
    const timespec zero{0, 0};
    while (sigtimedwait(&pipeOnly, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return n;
}

}  // namespace

std::vector<std::string> ListPrinterDevices() {
  std::vector<std::string> out;
  AddDevices("/dev", "lp", out);
  AddDevices("/dev/usb", "lp", out);
  return out;
}

bool IsSerialDevice(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  for (const char* prefix : {"ttyS", "ttyUSB", "ttyACM", "ttyAMA", "ttyO", "ttymxc", "rfcomm"})
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

int OpenPrinterDevice(const std::string& path, std::string* error) {
  int fd;
  do {
    fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && error) *error = strerror(errno);
  return fd;
}

DeviceWrite WritePrinterDevice(int handle, const void* data, std::size_t length, std::size_t* written,
                               std::string* error) {
  *written = 0;
  if (length == 0) return DeviceWrite::Wrote;
  for (;;) {
    ssize_t n = WriteWithoutSigpipe(handle, data, length);
    if (n >= 0) {
      *written = static_cast<std::size_t>(n);
      return n == 0 ? DeviceWrite::Busy : DeviceWrite::Wrote;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return DeviceWrite::Busy;
    if (error) *error = strerror(errno);
    return IsGoneError(errno) ? DeviceWrite::Gone : DeviceWrite::Failed;
  }
}

DeviceWait WaitPrinterDevice(int handle, unsigned milliseconds) {
  pollfd p{handle, POLLOUT, 0};
  const int r = poll(&p, 1, static_cast<int>(milliseconds));
  if (r < 0) return errno == EINTR ? DeviceWait::TimedOut : DeviceWait::Failed;
  if (r == 0) return DeviceWait::TimedOut;
  // POLLERR / POLLHUP count as ready: the next write reports what happened.
  return DeviceWait::Ready;
}

void ClosePrinterDevice(int handle) {
  if (handle >= 0) close(handle);
}

}  // namespace vantor::platform
