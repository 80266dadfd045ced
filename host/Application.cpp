/*
 * Runs one vantorprint command from parsed arguments to exit status. Parsing comes first, then the
 * interrupt flag, the plug-in module and the function for the command's kind; exceptions from the
 * later steps end here as a message on standard error and a status.
 */
#include "host/Application.h"

#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>

#include "host/CommandLine.h"
#include "host/ExitStatus.h"
#include "host/Interrupt.h"
#include "host/ListCommands.h"
#include "host/PluginModule.h"
#include "host/PrintCommand.h"
#include "host/ProofCommand.h"

namespace vantor::host {

int RunVantorPrint(const std::vector<std::string>& args) {
  Command command;
  try {
    command = ParseCommandLine(args);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "vantorprint: %s\n\n%s", e.what(), UsageText().c_str());
    return kExitUsage;
  }
  // Answered before the module is loaded, so the usage text appears even when no module can be
  // found.
  if (command.kind == CommandKind::Help) {
    std::fputs(UsageText().c_str(), stdout);
    return kExitPrinted;
  }

  try {
    // Ctrl-C only raises a flag the plug-in polls through abortProc.
    InstallInterruptFlag();
    const PluginModule plugin(command.pluginPath.value_or(DefaultPluginPath()));
    switch (command.kind) {
      case CommandKind::Print: return RunPrint(command.print, plugin);
      case CommandKind::Proof: return RunProof(command.print, plugin);
      case CommandKind::About: return RunAboutCommand(plugin);
      case CommandKind::HelpPage: return RunHelpPage(command, plugin);
      case CommandKind::ListProfiles: return RunListProfiles(command, plugin);
      case CommandKind::PrintersList:
      case CommandKind::PrintersAdd:
      case CommandKind::PrintersRemove: return RunPrinters(command, plugin);
      // The remaining list kinds (models, channels, options, ports) share one function; a new kind
      // without its own case lands here too.
      default: return RunList(command, plugin);
    }
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base class, to keep its own exit status.
    std::fprintf(stderr, "vantorprint: not enough memory\n");
    return kExitNoMemory;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vantorprint: %s\n", e.what());
    return kExitFailed;
  }
}

}  // namespace vantor::host
