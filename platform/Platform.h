// Operating-system services behind a small interface. platform/posix/ implements it for Linux;
// a later platform/win32/ backs the same functions with the Windows API. No OS type appears here.
#pragma once
#include <cstdint>
#include <functional>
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

// Reading a file the program keeps for itself (settings, custom size): only a regular file
// (a symbolic link is followed) of at most `maxBytes` is read. Anything else is described, never
// read: a device (the usual /dev/null link that stops a program saving) is Device, a folder,
// FIFO or socket NotRegular, a longer file TooLarge, one that cannot be opened or read
// Unreadable (with the reason in `error`).
enum class OwnFileStatus { Read, Missing, Unreadable, NotRegular, Device, TooLarge };
struct OwnFile {
  OwnFileStatus status = OwnFileStatus::Missing;
  std::string bytes;
  std::string error;
};
OwnFile ReadOwnFile(const std::string& path, std::size_t maxBytes);
// Replaces the file at `path` as WriteFileAtomically does, but when `path` is a symbolic link
// the file it leads to is replaced (with that file's permissions) and the link stays.
bool WriteFileThroughLinks(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Advisory locks between processes on a lock file (created when missing, never removed).
// Waits up to `waitMs` for the lock; returns a handle, or -1 with the reason in `error`.
// Several shared holders may hold it at once; an exclusive holder holds it alone. The lock
// goes with the handle (UnlockFile) or with the process.
int LockFile(const std::string& lockPath, bool exclusive, unsigned waitMs, std::string* error = nullptr);
void UnlockFile(int handle);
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

// A new private folder for temporary files (under $TMPDIR, else the system's temporary folder),
// its name starting with `prefix`; empty (with the reason) on failure. RemoveFolder deletes it
// with everything in it.
std::string MakeTemporaryFolder(std::string_view prefix, std::string* error = nullptr);
void RemoveFolder(const std::string& path);

// Programs. FindProgram looks `name` up on the program search path; empty when it is not there.
std::string FindProgram(std::string_view name);
struct ProgramRun {
  enum Outcome { Exited, TimedOut, Interrupted, NotStarted } outcome = NotStarted;
  int exitStatus = -1;  // for Exited: the program's exit status, or 128 + signal
  std::string error;    // for NotStarted: why
};
// Runs `program` with `arguments` (without the program's own name), its standard input empty and
// its standard output and error both written to the file `outputPath`. Waits at most
// `timeoutMs`; a program still running then, or once `stop` (when given) returns true, is ended
// with everything it started.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& outputPath, unsigned timeoutMs,
                      const std::function<bool()>& stop = {});
// Output files, opened as a shell redirection opens them. A regular file (or a new one) is
// written through a hidden temporary file in the same folder that takes its place only when the
// job is complete, so an existing file stays untouched until then. Symbolic links are followed:
// the job replaces the link's target and the link stays. Devices, FIFOs, sockets and the
// system's /dev and /proc names are written in place.
struct OutputTarget {
  std::string path;      // where a complete job ends up (symbolic links followed)
  bool inPlace = false;  // written directly: a device, FIFO, socket, /dev or /proc name
};
// Decides where the job for `path` goes; nullopt (with the reason) when a shell would refuse
// to write there (a read-only file, a folder, a missing folder, a loop of links).
std::optional<OutputTarget> ResolveOutputTarget(const std::string& path, std::string* error = nullptr);
// Creates the hidden temporary file beside `target` with the permissions (and, where allowed,
// the owner) of the file it will replace, or the default ones for a new file. A handle for
// WritePrinterDevice, or -1 with the reason.
int CreateOutputTemporary(const OutputTarget& target, std::string* tempPath, std::string* error = nullptr);
// Moves the complete temporary file into place; false (with the reason) when it could not.
bool CommitOutputTemporary(int handle, const std::string& tempPath, const OutputTarget& target,
                           std::string* error = nullptr);
enum class InPlaceOpen { Opened, NoReader, Failed };
// Opens a device, FIFO or system name for non-blocking writes without truncating or creating
// anything; NoReader for a FIFO nobody reads yet (try again later).
InPlaceOpen OpenOutputInPlace(const std::string& path, int* handle, std::string* error = nullptr);

// Time.
uint64_t MonotonicMilliseconds();
void SleepMilliseconds(unsigned ms);

}  // namespace vantor::platform
