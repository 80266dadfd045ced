// `vantorprint print IMAGE [options]`: one export of the image through the plug-in.
#pragma once
#include "host/CommandLine.h"
#include "host/PluginModule.h"

namespace vantor::host {

// Returns the exit status; messages go to standard error.
int RunPrint(const PrintRequest& request, const PluginModule& plugin);

}  // namespace vantor::host
