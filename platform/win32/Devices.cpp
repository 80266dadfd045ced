// Local printer ports for the port channel: the spooler's port list, and overlapped writes to
// the port device with an event to wait on. A handle indexes a small table of open ports.
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "platform/win32/Ports.h"
#include "platform/win32/WinText.h"

namespace vantor::platform {

namespace {

// The largest piece handed to one overlapped write; the write owns its copy until it completes.
constexpr std::size_t kMaxWrite = 64 * 1024;

struct Port {
  HANDLE file = INVALID_HANDLE_VALUE;
  HANDLE event = nullptr;
  OVERLAPPED overlapped{};
  ULONGLONG offset = 0;  // position for files; devices ignore it
  bool pending = false;  // a write is in flight and owns `buffer`
  std::vector<unsigned char> buffer;
};

std::vector<std::unique_ptr<Port>>& Ports() {
  static std::vector<std::unique_ptr<Port>> ports;
  return ports;
}

Port* Find(int handle) {
  auto& ports = Ports();
  if (handle < 0 || static_cast<std::size_t>(handle) >= ports.size()) return nullptr;
  return ports[static_cast<std::size_t>(handle)].get();
}

bool IsGoneError(DWORD error) {
  return error == ERROR_DEVICE_NOT_CONNECTED || error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ||
         error == ERROR_INVALID_HANDLE || error == ERROR_FILE_NOT_FOUND || error == ERROR_PIPE_NOT_CONNECTED ||
         error == ERROR_DEV_NOT_EXIST;
}

// Collects the result of the write in flight: true when it is done (successfully or not),
// false while it still runs. On failure `*error` holds the system's code.
bool Complete(Port& port, bool wait, bool* ok, DWORD* error) {
  DWORD n = 0;
  if (::GetOverlappedResult(port.file, &port.overlapped, &n, wait ? TRUE : FALSE)) {
    port.offset += n;
    port.pending = false;
    *ok = true;
    return true;
  }
  const DWORD code = ::GetLastError();
  if (code == ERROR_IO_INCOMPLETE) return false;
  port.pending = false;
  *ok = false;
  *error = code;
  return true;
}

}  // namespace

std::vector<std::string> ListPrinterDevices() {
  std::vector<std::string> names;
  // Level 1 gives the names alone; the buffer grows once when the spooler asks for more.
  std::vector<BYTE> buffer(32000);
  DWORD needed = 0, count = 0;
  if (!::EnumPortsW(nullptr, 1, buffer.data(), static_cast<DWORD>(buffer.size()), &needed, &count)) {
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return names;
    buffer.resize(needed);
    if (!::EnumPortsW(nullptr, 1, buffer.data(), static_cast<DWORD>(buffer.size()), &needed, &count))
      return names;
  }
  const auto* ports = reinterpret_cast<const PORT_INFO_1W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i)
    if (ports[i].pName) names.push_back(Utf8(ports[i].pName));
  return names;
}

bool IsSerialDevice(const std::string& path) { return path.compare(0, 3, "COM") == 0; }

int AdoptOverlappedFile(HANDLE file) {
  auto port = std::make_unique<Port>();
  port->file = file;
  // Manual reset, not signalled: each write resets it when it starts.
  port->event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!port->event) {
    const DWORD code = ::GetLastError();
    ::CloseHandle(file);
    ::SetLastError(code);
    return -1;
  }
  auto& ports = Ports();
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (!ports[i]) {
      ports[i] = std::move(port);
      return static_cast<int>(i);
    }
  }
  ports.push_back(std::move(port));
  return static_cast<int>(ports.size() - 1);
}

HANDLE SettledFile(int handle) {
  Port* port = Find(handle);
  if (!port) return INVALID_HANDLE_VALUE;
  if (port->pending) {
    bool ok = false;
    DWORD code = 0;
    Complete(*port, true, &ok, &code);
  }
  return port->file;
}

int OpenPrinterDevice(const std::string& path, std::string* error) {
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (error) *error = SystemMessage(::GetLastError());
    return -1;
  }
  const int handle = AdoptOverlappedFile(file);
  if (handle < 0 && error) *error = SystemMessage(::GetLastError());
  return handle;
}

// A write the device does not finish at once stays in flight and counts as taken: the next
// call reports Busy until it completes, and its failure, if it fails.
DeviceWrite WritePrinterDevice(int handle, const void* data, std::size_t length, std::size_t* written,
                               std::string* error) {
  *written = 0;
  Port* port = Find(handle);
  if (!port) return DeviceWrite::Gone;
  if (port->pending) {
    bool ok = false;
    DWORD code = 0;
    if (!Complete(*port, false, &ok, &code)) return DeviceWrite::Busy;
    if (!ok) {
      if (error) *error = SystemMessage(code);
      return IsGoneError(code) ? DeviceWrite::Gone : DeviceWrite::Failed;
    }
  }
  if (length == 0) return DeviceWrite::Wrote;
  const std::size_t n = std::min(length, kMaxWrite);
  port->buffer.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + n);
  std::memset(&port->overlapped, 0, sizeof port->overlapped);
  port->overlapped.Offset = static_cast<DWORD>(port->offset);
  port->overlapped.OffsetHigh = static_cast<DWORD>(port->offset >> 32);
  port->overlapped.hEvent = port->event;
  ::ResetEvent(port->event);
  DWORD done = 0;
  if (::WriteFile(port->file, port->buffer.data(), static_cast<DWORD>(n), &done, &port->overlapped)) {
    port->offset += done;
    *written = done;
    return done == 0 ? DeviceWrite::Busy : DeviceWrite::Wrote;
  }
  const DWORD code = ::GetLastError();
  if (code == ERROR_IO_PENDING) {
    port->pending = true;
    *written = n;
    return DeviceWrite::Wrote;
  }
  if (error) *error = SystemMessage(code);
  return IsGoneError(code) ? DeviceWrite::Gone : DeviceWrite::Failed;
}

DeviceWait WaitPrinterDevice(int handle, unsigned milliseconds) {
  Port* port = Find(handle);
  if (!port) return DeviceWait::Failed;
  if (!port->pending) return DeviceWait::Ready;
  switch (::WaitForSingleObject(port->event, milliseconds)) {
    case WAIT_OBJECT_0: return DeviceWait::Ready;
    case WAIT_TIMEOUT: return DeviceWait::TimedOut;
    default: return DeviceWait::Failed;
  }
}

void ClosePrinterDevice(int handle) {
  Port* port = Find(handle);
  if (!port) return;
  // The write in flight owns the buffer: give it the usual 2000 ms, then cancel it and wait
  // for the cancellation before the buffer and the record go away.
  if (port->pending && ::WaitForSingleObject(port->event, 2000) != WAIT_OBJECT_0) ::CancelIo(port->file);
  if (port->pending) {
    DWORD n = 0;
    ::GetOverlappedResult(port->file, &port->overlapped, &n, TRUE);
  }
  ::CloseHandle(port->file);
  ::CloseHandle(port->event);
  Ports()[static_cast<std::size_t>(handle)].reset();
}

}  // namespace vantor::platform
