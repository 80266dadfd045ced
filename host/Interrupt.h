// Ctrl-C while printing: the signal only sets a flag, which the export record's abortProc
// reports to the plug-in before its next row.
#pragma once

namespace vantor::host {

void InstallInterruptFlag();
bool Interrupted();

}  // namespace vantor::host
