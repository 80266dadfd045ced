// Whether a window system can be reached, tried the way the toolkit will try it, so that a stale
// DISPLAY or WAYLAND_DISPLAY (the server has gone away) is found before the toolkit gives up on it
// by ending the process.
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Platform.h"

namespace vantor::platform {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool ConnectUnix(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  ::close(fd);
  return ok;
}

// An X server: through libxcb itself when it is there (it also checks the authorisation the
// server asks for); else the server's local socket.
bool CanReachX(const std::string& display) {
  if (void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL)) {
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    if (connect && hasError && disconnect) {
      void* connection = connect(display.c_str(), nullptr);
      const bool ok = connection && hasError(connection) == 0;
      if (connection) disconnect(connection);
      ::dlclose(xcb);
      return ok;
    }
    ::dlclose(xcb);
  }
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = display.substr(0, colon);
  if (!host.empty() && host != "unix") return false;  // a remote server needs libxcb to be tried
  const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
  const std::string socket = "/tmp/.X11-unix/X" + number;
  return ConnectUnix(socket, false) || ConnectUnix(socket, true);
}

bool CanReachWayland(const std::string& display) {
  if (!display.empty() && display.front() == '/') return ConnectUnix(display, false);
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  return !runtime.empty() && ConnectUnix(runtime + "/" + display, false);
}

}  // namespace

bool CanReachDisplay(std::string* reason) {
  const std::string platform = Env("QT_QPA_PLATFORM");
  const std::string x = Env("DISPLAY"), wayland = Env("WAYLAND_DISPLAY");
  const bool wantsX = platform.empty() || platform.rfind("xcb", 0) == 0;
  const bool wantsWayland = platform.empty() || platform.rfind("wayland", 0) == 0;
  // Platforms that draw without a window system (offscreen, vnc, linuxfb...).
  if (!platform.empty() && !wantsX && !wantsWayland) return true;
  if (wantsWayland && !wayland.empty() && CanReachWayland(wayland)) return true;
  if (wantsX && !x.empty() && CanReachX(x)) return true;
  if (reason) {
    if (x.empty() && wayland.empty()) *reason = "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
    else if (!x.empty()) *reason = "the display " + x + " cannot be reached";
    else *reason = "the Wayland display " + wayland + " cannot be reached";
  }
  return false;
}

}  // namespace vantor::platform
