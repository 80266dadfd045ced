// The commands that ask the plug-in rather than print: `list ...`, `printers ...` and `about`.
// Most run the print dialog headless with a script that selects what is asked and dumps the
// dialog, then read the names out of the dumps.
#pragma once
#include "host/CommandLine.h"
#include "host/PluginModule.h"

namespace vantor::host {

// Each returns the exit status; results go to standard output, messages to standard error.
int RunList(const Command& command, const PluginModule& plugin);
int RunPrinters(const Command& command, const PluginModule& plugin);
int RunAboutCommand(const PluginModule& plugin);
int RunListProfiles(const Command& command, const PluginModule& plugin);
// `help MODEL` (or `help TCP/IP`): presses the dialog's Help and prints where the page is.
int RunHelpPage(const Command& command, const PluginModule& plugin);

}  // namespace vantor::host
