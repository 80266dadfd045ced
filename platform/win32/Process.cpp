// Windows implementation of the program runner and the temporary folders.
#include <windows.h>

#include <filesystem>
#include <system_error>

#include "platform/Platform.h"
#include "platform/win32/WinText.h"

namespace vantor::platform {
namespace {

// One argument as the C runtime's command-line parser reads it back.
std::wstring QuotedArgument(const std::wstring& arg) {
  // An empty argument has to be quoted, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes act as escapes only in front of a quote, so a run there is doubled and one more
    // escapes the quote itself: a\"b becomes a\\\"b, while the backslash in a\b stays single.
    if (c == L'"') out.append(backslashes * 2 + 1, L'\\');
    else out.append(backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// Creating the folder is itself the test for a free name, so two callers cannot be given the same
// one. Returns an empty string on failure.
std::string MakeTemporaryFolder(std::string_view prefix, std::string* error) {
  wchar_t base[MAX_PATH + 1];
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, base);
  if (n == 0 || n > MAX_PATH) {
    if (error) *error = "cannot find the temporary folder: " + SystemMessage(::GetLastError());
    return std::string();
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Each retry moves the number on by 7919, so it does not repeat the name just refused.
    const std::string name = std::string(prefix) + "-" + std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(::GetTickCount64() + static_cast<uint64_t>(attempt) * 7919u);
    // GetTempPathW ends its result with a backslash, so the name can follow directly.
    const std::wstring path = std::wstring(base) + Wide(name);
    // The folder inherits the user's private temporary folder's permissions.
    if (::CreateDirectoryW(path.c_str(), nullptr)) return Utf8(path);
    // Only a name clash is worth another attempt; other errors end the loop.
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  if (error) *error = "cannot create a temporary folder: " + SystemMessage(::GetLastError());
  return std::string();
}

// Best effort: a file still in use may stay behind, and the caller is not told.
void RemoveFolder(const std::string& path) {
  if (path.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(Wide(path)), ignored);
}

std::string FindProgram(std::string_view name) {
  if (name.empty()) return std::string();
  wchar_t found[MAX_PATH + 1];
  const DWORD n = ::SearchPathW(nullptr, Wide(name).c_str(), L".exe", MAX_PATH + 1, found, nullptr);
  // When the buffer is too small SearchPathW returns the size it needs, which is above MAX_PATH
  // here. A folder of that name counts as not found.
  if (n == 0 || n > MAX_PATH || !IsFile(found)) return std::string();
  return Utf8(found);
}

// Blocks until the program ends, `stop` returns true or the time is up. Output and errors both go
// to `outputPath`; if the program never starts, only `run.error` is set.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& outputPath, unsigned timeoutMs, const std::function<bool()>& stop) {
  ProgramRun run;
  std::wstring commandLine = QuotedArgument(Wide(program));
  for (const std::string& a : arguments) commandLine += L" " + QuotedArgument(Wide(a));

  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // Inheritable, because the child writes through this very handle; earlier contents of the file
  // are discarded.
  HANDLE output = ::CreateFileW(Wide(outputPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  // Reading NUL gives end of file at once, so a program that asks for input does not hang.
  HANDLE input = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  // A job object holds the program and whatever it starts, so a time-out ends them all.
  HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
  if (output == INVALID_HANDLE_VALUE || input == INVALID_HANDLE_VALUE || !job) {
    run.error = "cannot prepare " + program + ": " + SystemMessage(::GetLastError());
    if (output != INVALID_HANDLE_VALUE) ::CloseHandle(output);
    if (input != INVALID_HANDLE_VALUE) ::CloseHandle(input);
    if (job) ::CloseHandle(job);
    return run;
  }
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  // Closing the job handle then also ends children that outlive the program.
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  // Started suspended so that it joins the job before it can start children, which would otherwise
  // fall outside it. CreateProcessW may write into the command line, hence the mutable buffer.
  const BOOL started = ::CreateProcessW(Wide(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
  ::CloseHandle(output);
  ::CloseHandle(input);
  if (!started) {
    run.error = "cannot start " + program + ": " + SystemMessage(::GetLastError());
    ::CloseHandle(job);
    return run;
  }
  ::AssignProcessToJobObject(job, process.hProcess);
  ::ResumeThread(process.hThread);
  ::CloseHandle(process.hThread);

  // Wait for it, in short steps, until it ends or its time is up.
  const uint64_t deadline = MonotonicMilliseconds() + timeoutMs;
  for (;;) {
    // The 10 ms wait sets how often `stop` is polled. It comes before the deadline check, so a
    // program that has just ended counts as exited.
    if (::WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) {
      DWORD code = 0;
      ::GetExitCodeProcess(process.hProcess, &code);
      run.outcome = ProgramRun::Exited;
      // Crash codes turn negative here: 0xC0000005 becomes -1073741819.
      run.exitStatus = static_cast<int>(code);
      break;
    }
    const bool interrupted = stop && stop();
    if (interrupted || MonotonicMilliseconds() >= deadline) {
      ::TerminateJobObject(job, 1);
      ::WaitForSingleObject(process.hProcess, 5000);
      run.outcome = interrupted ? ProgramRun::Interrupted : ProgramRun::TimedOut;
      break;
    }
  }
  ::CloseHandle(process.hProcess);
  ::CloseHandle(job);
  return run;
}

}  // namespace vantor::platform
