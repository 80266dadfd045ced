// Windows implementation of the program's own files: bounded reading of regular files, writing
// through symbolic links, and locks on lock files (LockFileEx on its first byte).
#include "platform/Platform.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "platform/win32/WinText.h"

namespace vantor::platform {
namespace {

// Reads the program's own files within a size limit, writes them at the end of their links, and
// guards them with lock files. ReadOwnFile sorts each outcome into a status, so a missing file can
// be told from an unreadable one. WriteFileThroughLinks resolves the path and hands the saving to
// WriteFileAtomically. LockFile polls for the lock until its time is up, and the handle it returns
// must go to UnlockFile, which releases the lock and closes the file.
std::string Reason(const std::string& what, const std::string& path, DWORD code) {
  return what + " " + path + ": " + SystemMessage(code);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string DirOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The file a path ends at after its links, or the path itself when it cannot be opened.
std::string FinalTarget(const std::string& path) {
  // Backup semantics let folders be opened too. A file that does not exist yet fails here, so the
  // write goes to the path as given.
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  wchar_t buffer[MAX_PATH * 4];
  const DWORD n = ::GetFinalPathNameByHandleW(file, buffer, MAX_PATH * 4, FILE_NAME_NORMALIZED);
  ::CloseHandle(file);
  // A result as large as the buffer or larger means the path did not fit.
  if (n == 0 || n >= MAX_PATH * 4) return path;
  std::wstring target(buffer, n);
  // Strips the long-path prefix: "\\?\UNC\srv\share\f" loses 8 characters and becomes
  // "\\srv\share\f", while "\\?\C:\d\f" loses 4 and becomes "C:\d\f".
  if (target.rfind(L"\\\\?\\UNC\\", 0) == 0) target = L"\\\\" + target.substr(8);
  else if (target.rfind(L"\\\\?\\", 0) == 0) target = target.substr(4);
  return Utf8(target);
}

}  // namespace

// The limit is inclusive: a file of exactly maxBytes is read. Only Unreadable carries an error
// text, and bytes are filled only for Read.
OwnFile ReadOwnFile(const std::string& path, std::size_t maxBytes) {
  OwnFile result;
  // Without backup semantics a folder would fail to open and be reported as Unreadable instead of
  // NotRegular.
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
      result.status = OwnFileStatus::Missing;
    } else {
      result.status = OwnFileStatus::Unreadable;
      result.error = Reason("cannot open", path, code);
    }
    return result;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const DWORD type = ::GetFileType(file);
  if (type == FILE_TYPE_CHAR) {
    result.status = OwnFileStatus::Device;  // NUL, CON, a port
  } else if (type != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
             (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    result.status = OwnFileStatus::NotRegular;
  } else if ((static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow) > maxBytes) {
    result.status = OwnFileStatus::TooLarge;
  } else {
    result.status = OwnFileStatus::Read;
    char buffer[65536];
    for (;;) {
      DWORD n = 0;
      if (!::ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
        result.status = OwnFileStatus::Unreadable;
        result.error = Reason("cannot read", path, ::GetLastError());
        result.bytes.clear();
        break;
      }
      if (n == 0) break;
      result.bytes.append(buffer, n);
      // The file may have grown since its size was checked, so the limit is tested again after
      // each piece.
      if (result.bytes.size() > maxBytes) {
        result.status = OwnFileStatus::TooLarge;
        result.bytes.clear();
        break;
      }
    }
  }
  ::CloseHandle(file);
  return result;
}

bool WriteFileThroughLinks(const std::string& path, std::string_view bytes, std::string* error) {
  return WriteFileAtomically(FinalTarget(path), bytes, error);
}

// Returns a handle that is not negative, or -1 with the reason in error. With waitMs 0 a lock held
// elsewhere fails after a single attempt.
int LockFile(const std::string& lockPath, bool exclusive, unsigned waitMs, std::string* error) {
  ::CreateDirectoryW(Wide(DirOf(lockPath)).c_str(), nullptr);
  const HANDLE file = ::CreateFileW(Wide(lockPath).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    SetError(error, Reason("cannot open the lock file", lockPath, ::GetLastError()));
    return -1;
  }
  const uint64_t start = MonotonicMilliseconds();
  unsigned pause = 2;
  for (;;) {
    // The zeroed offset selects the first byte, which can be locked even in an empty file.
    OVERLAPPED at{};
    const DWORD flags = (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
    // Handles fit in 32 bits on every Windows, so the handle travels as the interface's int.
    if (::LockFileEx(file, flags, 0, 1, 0, &at)) return static_cast<int>(reinterpret_cast<intptr_t>(file));
    const DWORD code = ::GetLastError();
    const uint64_t waited = MonotonicMilliseconds() - start;
    // These two codes mean that someone else holds the lock; other errors would not pass by
    // waiting.
    if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) {
      SetError(error, Reason("cannot lock", lockPath, code));
      break;
    }
    if (waited >= waitMs) {
      SetError(error, "another program held " + lockPath + " for more than " + std::to_string(waitMs / 1000) +
                          " seconds");
      break;
    }
    // Pauses double from 2 ms to 64 ms and then stay there, each cut to the time left. With waitMs
    // 100, pauses of 2, 4, 8, 16 and 32 use about 62 ms, so the next is about 38, not 64.
    SleepMilliseconds(static_cast<unsigned>(std::min<uint64_t>(pause, waitMs - waited)));
    if (pause < 50) pause *= 2;
  }
  ::CloseHandle(file);
  return -1;
}

// Ignores a negative handle, so the result of a failed LockFile may be passed in. The byte range
// must match the one locked, and the lock file itself stays on disk.
void UnlockFile(int handle) {
  if (handle < 0) return;
  const HANDLE file = reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle));
  OVERLAPPED at{};
  ::UnlockFileEx(file, 0, 1, 0, &at);
  ::CloseHandle(file);
}

}  // namespace vantor::platform
