// Output files for the file channel on Windows: a regular file is written through a hidden
// temporary file beside it that replaces it only when the job is complete; device names
// (\\.\..., NUL, LPT1 ...) are written in place. Writes go through the device table of
// Devices.cpp, so the file channel uses the same calls as the port channel.
#include <windows.h>

#include <random>

#include "platform/Platform.h"
#include "platform/win32/WinText.h"

namespace vantor::platform {

namespace {

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash);
}

bool IsDeviceName(const std::string& path) {
  if (path.rfind("\\\\.\\", 0) == 0) return true;
  std::string name = path.substr(path.find_last_of("\\/") == std::string::npos ? 0 : path.find_last_of("\\/") + 1);
  name = name.substr(0, name.find('.'));
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (name == "NUL" || name == "CON" || name == "PRN" || name == "AUX") return true;
  return name.size() == 4 && (name.rfind("LPT", 0) == 0 || name.rfind("COM", 0) == 0) && name[3] >= '1' &&
         name[3] <= '9';
}

}  // namespace

std::optional<OutputTarget> ResolveOutputTarget(const std::string& path, std::string* error) {
  if (path.empty()) {
    SetError(error, SystemMessage(ERROR_FILE_NOT_FOUND));
    return std::nullopt;
  }
  OutputTarget target;
  target.path = path;
  if (IsDeviceName(path)) {
    target.inPlace = true;
    return target;
  }
  const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      SetError(error, SystemMessage(ERROR_DIRECTORY));
      return std::nullopt;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) {
      SetError(error, SystemMessage(ERROR_ACCESS_DENIED));
      return std::nullopt;
    }
  }
  return target;
}

int CreateOutputTemporary(const OutputTarget& target, std::string* tempPath, std::string* error) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 gen(seed());
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::string candidate = FolderOf(target.path) + "\\.vantorprint-";
    for (int i = 0; i < 8; ++i) candidate += kChars[gen() % (sizeof kChars - 1)];
    candidate += ".part";
    const HANDLE file = ::CreateFileW(Wide(candidate).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS) continue;
      SetError(error, SystemMessage(::GetLastError()));
      return -1;
    }
    ::CloseHandle(file);
    const int handle = OpenPrinterDevice(candidate, error);
    if (handle < 0) ::DeleteFileW(Wide(candidate).c_str());
    else *tempPath = candidate;
    return handle;
  }
  SetError(error, SystemMessage(ERROR_FILE_EXISTS));
  return -1;
}

bool CommitOutputTemporary(int handle, const std::string& tempPath, const OutputTarget& target, std::string* error) {
  ClosePrinterDevice(handle);
  if (::MoveFileExW(Wide(tempPath).c_str(), Wide(target.path).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ::SetFileAttributesW(Wide(target.path).c_str(), FILE_ATTRIBUTE_NORMAL);
    return true;
  }
  SetError(error, SystemMessage(::GetLastError()));
  ::DeleteFileW(Wide(tempPath).c_str());
  return false;
}

InPlaceOpen OpenOutputInPlace(const std::string& path, int* handle, std::string* error) {
  *handle = OpenPrinterDevice(path, error);
  return *handle >= 0 ? InPlaceOpen::Opened : InPlaceOpen::Failed;
}

}  // namespace vantor::platform
