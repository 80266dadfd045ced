// Windows implementation of the program's own files: bounded reading of regular files, and
// locks between processes on a lock file (LockFileEx on its first byte).
#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "platform/win32/WinText.h"

namespace vantor::platform {
namespace {

std::string Reason(const std::string& what, const std::string& path, DWORD code) {
  return what + " " + path + ": " + SystemMessage(code);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::vector<HANDLE>& Locks() {
  static std::vector<HANDLE> locks;
  return locks;
}

}  // namespace

OwnFile ReadOwnFile(const std::string& path, std::size_t maxBytes) {
  OwnFile file;
  // FILE_FLAG_BACKUP_SEMANTICS opens folders too, so that they are told apart from files.
  const HANDLE handle = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return file;  // Missing
    file.status = OwnFileStatus::Unreadable;
    file.error = Reason("cannot open", path, code);
    return file;
  }
  const DWORD type = ::GetFileType(handle);
  BY_HANDLE_FILE_INFORMATION info{};
  if (type == FILE_TYPE_CHAR) {
    file.status = OwnFileStatus::Device;  // NUL, CON, a printer port
  } else if (type != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
             (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    file.status = OwnFileStatus::NotRegular;
  } else if ((static_cast<ULONGLONG>(info.nFileSizeHigh) << 32 | info.nFileSizeLow) > maxBytes) {
    file.status = OwnFileStatus::TooLarge;
  } else {
    file.status = OwnFileStatus::Read;
    char buffer[65536];
    for (;;) {
      DWORD n = 0;
      if (!::ReadFile(handle, buffer, sizeof buffer, &n, nullptr)) {
        file.status = OwnFileStatus::Unreadable;
        file.error = Reason("cannot read", path, ::GetLastError());
        file.bytes.clear();
        break;
      }
      if (n == 0) break;
      file.bytes.append(buffer, n);
      // A file that grew after its size was read.
      if (file.bytes.size() > maxBytes) {
        file.status = OwnFileStatus::TooLarge;
        file.bytes.clear();
        break;
      }
    }
  }
  ::CloseHandle(handle);
  return file;
}

// The system resolves links itself when the temporary file is moved into place.
bool WriteFileThroughLinks(const std::string& path, std::string_view bytes, std::string* error) {
  return WriteFileAtomically(path, bytes, error);
}

int LockFile(const std::string& lockPath, bool exclusive, unsigned waitMs, std::string* error) {
  const std::size_t slash = lockPath.find_last_of("\\/");
  if (slash != std::string::npos) ::CreateDirectoryW(Wide(lockPath.substr(0, slash)).c_str(), nullptr);
  const HANDLE file = ::CreateFileW(Wide(lockPath).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    SetError(error, Reason("cannot open the lock file", lockPath, ::GetLastError()));
    return -1;
  }
  const uint64_t start = MonotonicMilliseconds();
  unsigned pause = 2;
  const DWORD flags = (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
  for (;;) {
    OVERLAPPED at{};
    if (::LockFileEx(file, flags, 0, 1, 0, &at)) {
      auto& locks = Locks();
      for (std::size_t i = 0; i < locks.size(); ++i) {
        if (!locks[i]) {
          locks[i] = file;
          return static_cast<int>(i);
        }
      }
      locks.push_back(file);
      return static_cast<int>(locks.size() - 1);
    }
    const DWORD code = ::GetLastError();
    if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) {
      SetError(error, Reason("cannot lock", lockPath, code));
      break;
    }
    const uint64_t waited = MonotonicMilliseconds() - start;
    if (waited >= waitMs) {
      SetError(error, "another program held " + lockPath + " for more than " + std::to_string(waitMs / 1000) +
                          " seconds");
      break;
    }
    SleepMilliseconds(static_cast<unsigned>(std::min<uint64_t>(pause, waitMs - waited)));
    if (pause < 50) pause *= 2;
  }
  ::CloseHandle(file);
  return -1;
}

void UnlockFile(int handle) {
  auto& locks = Locks();
  if (handle < 0 || static_cast<std::size_t>(handle) >= locks.size() || !locks[handle]) return;
  OVERLAPPED at{};
  ::UnlockFileEx(locks[handle], 0, 1, 0, &at);
  ::CloseHandle(locks[handle]);
  locks[handle] = nullptr;
}

}  // namespace vantor::platform
