// Ctrl-C, SIGTERM and SIGHUP while printing: the signal only sets a flag, which the export
// record's abortProc reports to the plug-in before its next row, so the job ends as a cancel
// (nothing half-written is kept) instead of the process dying mid-file.
#pragma once

namespace vantor::host {

void InstallInterruptFlag();
bool Interrupted();

}  // namespace vantor::host
