// Ctrl-C, Ctrl-Break and the console closing while printing on Windows: the console handler
// only sets the flag the export record's abortProc reports, so the job ends as a cancel.
#include "host/Interrupt.h"

#include <windows.h>

#include <atomic>

namespace vantor::host {
namespace {

std::atomic<bool> gInterrupted{false};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      gInterrupted.store(true);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void InstallInterruptFlag() { ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

bool Interrupted() { return gInterrupted.load(); }

}  // namespace vantor::host
