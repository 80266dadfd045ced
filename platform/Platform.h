// Operating-system services behind a small interface. platform/posix/ implements it for Linux;
// a later platform/win32/ backs the same functions with the Windows API. No OS type appears here.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::platform {

// Full path of the plug-in module (the file holding this code).
std::string ModulePath();
// Folder of the module, without a trailing separator.
std::string ModuleDir();

// Settings and custom-size files: ${XDG_CONFIG_HOME:-$HOME/.config}/vantorprint/VNTRPRNT<ext>,
// where ext is ".ini" or ".inl". The folder is created on demand by the writers.
std::string ConfigFilePath(std::string_view extension);
// The Windows directory's role (holds VNTRMTCH): $VANTORPRINT_SYSTEM_DIR, else /usr/share/vantorprint.
std::string SystemDir();
// $VANTORPRINT_MEASURE ("metric" or "us"), else the locale's LC_MEASUREMENT.
bool IsMetricMeasure();
// Always true here: the socket services are part of the system.
bool IsTcpIpInstalled();

// Files.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr);
// Writes a temporary file in the same folder and renames it over `path`, so a crash or a full
// disk never leaves a damaged file. Creates the folder when missing.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);
bool FileExists(const std::string& path);
bool RemoveFile(const std::string& path);
// Names (not paths) of the regular files in `dir` whose names end with `suffix` ignoring case,
// sorted by name.
std::vector<std::string> ListFiles(const std::string& dir, std::string_view suffix);
std::string JoinPath(std::string_view dir, std::string_view name);

// Dynamic libraries.
void* LoadLibrary(const std::string& path, std::string* error = nullptr);
void* GetProcAddress(void* library, const char* name);
void FreeLibrary(void* library);

// True when the desktop dialogs can open a window: a display that answers, or a toolkit
// platform that needs none (QT_QPA_PLATFORM=offscreen). Otherwise `reason` says what is missing.
bool CanReachDisplay(std::string* reason = nullptr);

// Opens a document with the desktop's opener; false when it cannot.
bool OpenDocument(const std::string& path);

// Cancel requests from the terminal: Ctrl-C sets a flag once the handler is installed.
void InstallInterruptHandler();
bool ConsumeInterrupt();
bool InterruptPending();

// Local printer devices (parallel and USB printer ports). A device handle is a small integer,
// -1 for none; it is opened for non-blocking writes so a stalled printer is noticed.
// Device paths present on this machine: /dev/lp*, /dev/usb/lp*, sorted by name.
std::vector<std::string> ListPrinterDevices();
// True for serial line devices (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM* ...), which are not
// offered as printer ports.
bool IsSerialDevice(const std::string& path);
// Opens an existing device, FIFO or file for writing only; -1 (with the reason) on failure.
int OpenPrinterDevice(const std::string& path, std::string* error = nullptr);
enum class DeviceWrite { Wrote, Busy, Failed, Gone };
// Writes what the device takes now, without waiting: Wrote with *written >= 0 bytes (possibly
// fewer than asked), Busy when it takes none at the moment, Gone when the device has vanished
// (unplugged, reader closed), Failed for any other error.
DeviceWrite WritePrinterDevice(int handle, const void* data, std::size_t length, std::size_t* written,
                               std::string* error = nullptr);
enum class DeviceWait { Ready, TimedOut, Failed };
// Waits up to `milliseconds` until the device can take bytes again.
DeviceWait WaitPrinterDevice(int handle, unsigned milliseconds);
void ClosePrinterDevice(int handle);

// Time.
uint64_t MonotonicMilliseconds();
void SleepMilliseconds(unsigned ms);

}  // namespace vantor::platform
