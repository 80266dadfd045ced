// Windows implementation of the operating-system services. Paths are UTF-8 inside the program
// and UTF-16 at the system's calls.
#include "platform/Platform.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/win32/WinText.h"

// The interface's own names, not the system's character-set macros.
#undef LoadLibrary

namespace vantor::platform {
namespace {

std::atomic<bool> gInterrupted{false};

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  gInterrupted.store(true);
  return TRUE;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string DirOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);  // "C:\"
  return path.substr(0, slash);
}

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

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeDirs(const std::string& dir, std::string* error) {
  if (dir.empty() || IsFolder(Wide(dir))) return true;
  const std::string parent = DirOf(dir);
  if (parent != dir && parent != "." && !MakeDirs(parent, error)) return false;
  if (!::CreateDirectoryW(Wide(dir).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    SetError(error, "cannot create folder " + dir + ": " + SystemMessage(::GetLastError()));
    return false;
  }
  return true;
}

// True when a new file can be created in `dir` (a module under Program Files cannot write
// beside itself without elevation).
bool IsWritableFolder(const std::string& dir) {
  const std::wstring probe = Wide(JoinPath(dir, "VNTRPRNT.probe-" + std::to_string(::GetCurrentProcessId())));
  const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

// %APPDATA%\VantorPrint: the per-user folder for settings when the module's own is read-only.
std::string UserSettingsDir() {
  wchar_t buffer[MAX_PATH] = {};
  if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer)))
    return JoinPath(Utf8(buffer), "VantorPrint");
  return JoinPath(DirOf(ModulePath()), "VantorPrint");
}

// The module holding this code: the plug-in DLL, or the program it is linked into.
HMODULE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

}  // namespace

std::string ModulePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(ThisModule(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    if (n < buffer.size()) {
      buffer.resize(n);
      return Utf8(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string ModuleDir() { return DirOf(ModulePath()); }

// Beside the module, its extension replaced ("...\VNTRPRNT.8BE" -> "...\VNTRPRNT.ini"); in the
// per-user folder when the module's folder is not writable.
std::string ConfigFilePath(std::string_view extension) {
  const std::string module = ModulePath();
  const std::string dir = DirOf(module);
  std::string name = module.substr(module.find_last_of("\\/") + 1);
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
  if (name.empty()) name = "VNTRPRNT";
  name += extension;
  const std::string beside = JoinPath(dir, name);
  if (IsWritableFolder(dir)) return beside;
  return JoinPath(UserSettingsDir(), name);
}

std::string SystemDir() {
  wchar_t buffer[MAX_PATH] = {};
  const UINT n = ::GetWindowsDirectoryW(buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? Utf8(buffer) : std::string("C:\\Windows");
}

bool IsMetricMeasure() {
  // The same override as on Linux, so scripted runs are independent of the user's locale.
  if (const char* m = std::getenv("VANTORPRINT_MEASURE"); m && *m) {
    const std::string v(m);
    if (v == "metric") return true;
    if (v == "us") return false;
  }
  // The user's locale answers "0" (metric) or "1" (U.S.); the older win.ini setting where it
  // gives nothing.
  wchar_t answer[4] = {};
  if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, answer, 4) > 0) return answer[0] != L'1';
  return ::GetProfileIntW(L"intl", L"iMeasure", 0) == 0;
}

namespace {
bool KeyExists(const wchar_t* key) {
  HKEY opened = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  ::RegCloseKey(opened);
  return true;
}
}  // namespace

bool IsTcpIpInstalled() {
  // The 95 family lists the TCP/IP component under its network enumeration; Windows NT keeps
  // its settings under SOFTWARE\Microsoft\Tcpip. Later Windows versions and Wine may have only
  // the service's key, which also proves the stack is there. Without a version answer the
  // stack is assumed present.
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!::GetVersionExW(&version)) return true;
#pragma GCC diagnostic pop
  if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) return KeyExists(L"Enum\\Network\\MSTCP\\");
  if (version.dwPlatformId != VER_PLATFORM_WIN32_NT) return true;
  return KeyExists(L"SOFTWARE\\Microsoft\\Tcpip") || KeyExists(L"SYSTEM\\CurrentControlSet\\Services\\Tcpip");
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error) {
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    SetError(error, "cannot open " + path + ": " + SystemMessage(::GetLastError()));
    return std::nullopt;
  }
  std::string data;
  char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      SetError(error, "cannot read " + path + ": " + SystemMessage(::GetLastError()));
      ::CloseHandle(file);
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buffer, n);
  }
  ::CloseHandle(file);
  return data;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  if (!MakeDirs(DirOf(path), error)) return false;
  const std::string temp = path + ".tmp-" + std::to_string(::GetCurrentProcessId()) + "-" +
                           std::to_string(::GetTickCount64());
  const std::wstring wideTemp = Wide(temp);
  const HANDLE file = ::CreateFileW(wideTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    SetError(error, "cannot create a temporary file beside " + path + ": " + SystemMessage(::GetLastError()));
    return false;
  }
  bool ok = true;
  while (ok && !bytes.empty()) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    ok = ::WriteFile(file, bytes.data(), chunk, &n, nullptr) && n > 0;
    if (ok) bytes.remove_prefix(n);
  }
  ok = ok && ::FlushFileBuffers(file);
  const DWORD writeError = ok ? 0 : ::GetLastError();
  ::CloseHandle(file);
  if (!ok) {
    SetError(error, "cannot write " + path + ": " + SystemMessage(writeError));
    ::DeleteFileW(wideTemp.c_str());
    return false;
  }
  if (!::MoveFileExW(wideTemp.c_str(), Wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    SetError(error, "cannot replace " + path + ": " + SystemMessage(::GetLastError()));
    ::DeleteFileW(wideTemp.c_str());
    return false;
  }
  return true;
}

bool FileExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::string& path) { return ::DeleteFileW(Wide(path).c_str()) != 0; }

std::vector<std::string> ListFiles(const std::string& dir, std::string_view suffix) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(Wide(JoinPath(dir, "*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::string name = Utf8(found.cFileName);
    if (EndsWithIgnoreCase(name, suffix)) names.push_back(std::move(name));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string out(dir);
  if (!IsSeparator(out.back())) out += '\\';
  out += name;
  return out;
}

void* LoadLibrary(const std::string& path, std::string* error) {
  // A full path loads the library's own dependencies from its folder first.
  const HMODULE module = ::LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) SetError(error, "cannot load " + path + ": " + SystemMessage(::GetLastError()));
  return reinterpret_cast<void*>(module);
}

void* GetProcAddress(void* library, const char* name) {
  if (!library) return nullptr;
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

void FreeLibrary(void* library) {
  if (library) ::FreeLibrary(static_cast<HMODULE>(library));
}

bool OpenDocument(const std::string& path) {
  if (!FileExists(path)) return false;
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", Wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

void InstallInterruptHandler() { ::SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

// Ctrl-C at the console, or an Esc key press waiting in this thread's message queue.
bool ConsumeInterrupt() {
  MSG message;
  bool escape = false;
  while (::PeekMessageW(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
    if (message.wParam == VK_ESCAPE) escape = true;
  }
  return gInterrupted.exchange(false) || escape;
}

bool InterruptPending() { return gInterrupted.load(); }

uint64_t MonotonicMilliseconds() { return ::GetTickCount64(); }

void SleepMilliseconds(unsigned ms) { ::Sleep(ms); }

// A process running in a Windows session always has the session's desktop to draw on.
bool CanReachDisplay(std::string*) { return true; }

}  // namespace vantor::platform
