// Output files for the file channel on Windows. A regular file (or a new one) is written through
// a temporary file in the same folder that replaces it only when the job is complete; devices
// (NUL, LPT1, \\.\ names) are written in place.
#include <windows.h>

#include <random>

#include "platform/Platform.h"
#include "platform/win32/Ports.h"
#include "platform/win32/WinText.h"

namespace vantor::platform {

namespace {

// Decides how an output path is to be written and carries out the safe replacement of regular
// files. ResolveOutputTarget vets the path first and marks devices as inPlace, which is the case
// OpenOutputInPlace serves. For other targets CreateOutputTemporary opens a file beside the
// target, and CommitOutputTemporary flushes, closes and moves it over the target. Both ways of
// opening return a handle into the printer port table, so the same overlapped write functions
// serve files and devices.
void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// The root keeps its backslash: "C:\a.prn" gives "C:\", since a bare "C:" would mean the current
// folder of that drive. "C:\jobs\a.prn" gives "C:\jobs".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);
  return path.substr(0, slash);
}

std::string RandomSuffix() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 gen(seed());
  std::string s;
  // sizeof counts the terminating zero, so the index runs over the 36 real characters, 0 to 35.
  for (int i = 0; i < 8; ++i) s += kChars[gen() % (sizeof kChars - 1)];
  return s;
}

// True for a name the system routes to a device rather than a file.
bool IsDevice(const std::string& path) {
  if (path.rfind("\\\\.\\", 0) == 0) return true;
  // Zero access rights suffice to query the type, and OPEN_EXISTING creates nothing. A name that
  // does not exist yet fails to open and so counts as a file.
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool device = ::GetFileType(file) != FILE_TYPE_DISK;
  ::CloseHandle(file);
  return device;
}

}  // namespace

std::optional<OutputTarget> ResolveOutputTarget(const std::string& path, std::string* error) {
  if (path.empty()) {
    SetError(error, SystemMessage(ERROR_FILE_NOT_FOUND));
    return std::nullopt;
  }
  OutputTarget target;
  target.path = path;
  if (IsDevice(path)) {
    target.inPlace = true;
    return target;
  }
  const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SetError(error, SystemMessage(ERROR_ACCESS_DENIED));
    return std::nullopt;
  }
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // A file the user may not write is refused; opening it without truncating changes nothing.
    const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      SetError(error, SystemMessage(::GetLastError()));
      return std::nullopt;
    }
    ::CloseHandle(file);
  } else {
    // For a new file the parent folder must already exist; it is not created here.
    const DWORD folder = ::GetFileAttributesW(Wide(FolderOf(path)).c_str());
    if (folder == INVALID_FILE_ATTRIBUTES || !(folder & FILE_ATTRIBUTE_DIRECTORY)) {
      SetError(error, SystemMessage(ERROR_PATH_NOT_FOUND));
      return std::nullopt;
    }
  }
  return target;
}

int CreateOutputTemporary(const OutputTarget& target, std::string* tempPath, std::string* error) {
  const std::string folder = FolderOf(target.path);
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::string candidate = JoinPath(folder, ".vantorprint-" + RandomSuffix() + ".part");
    // CREATE_NEW fails if the name is taken, so an existing file is not overwritten; the loop then
    // tries another name, up to 20 times.
    const HANDLE file = ::CreateFileW(Wide(candidate).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD code = ::GetLastError();
      if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) continue;
      SetError(error, SystemMessage(code));
      return -1;
    }
    const int handle = AdoptOverlappedFile(file);
    if (handle < 0) {
      // AdoptOverlappedFile has already closed the file and restored the error code, which must be
      // read before DeleteFileW can change it.
      SetError(error, SystemMessage(::GetLastError()));
      ::DeleteFileW(Wide(candidate).c_str());
      return -1;
    }
    *tempPath = candidate;
    return handle;
  }
  SetError(error, SystemMessage(ERROR_FILE_EXISTS));
  return -1;
}

bool CommitOutputTemporary(int handle, const std::string& tempPath, const OutputTarget& target,
                           std::string* error) {
  // Waits for a write still in flight, so that the flush covers its data. The port table still
  // owns the returned file.
  const HANDLE file = SettledFile(handle);
  bool ok = file != INVALID_HANDLE_VALUE && ::FlushFileBuffers(file);
  if (!ok) SetError(error, SystemMessage(::GetLastError()));
  // The file was opened without sharing, so it must be closed before it can be moved.
  ClosePrinterDevice(handle);
  if (ok && !::MoveFileExW(Wide(tempPath).c_str(), Wide(target.path).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    SetError(error, SystemMessage(::GetLastError()));
  }
  // After a failure the temporary file goes away and the target has not been replaced.
  if (!ok) ::DeleteFileW(Wide(tempPath).c_str());
  return ok;
}

InPlaceOpen OpenOutputInPlace(const std::string& path, int* handle, std::string* error) {
  *handle = OpenPrinterDevice(path, error);
  return *handle >= 0 ? InPlaceOpen::Opened : InPlaceOpen::Failed;
}

}  // namespace vantor::platform
