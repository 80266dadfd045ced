// vantorprint-printer: a network printer on a loopback address for trying and testing jobs.
#include <csignal>
#include <iostream>

#include "tools/printer-sim/PrinterSim.h"
#include "tools/printer-sim/SimOptions.h"

namespace {

vantor::printersim::PrinterSim* g_printer = nullptr;

void StopOnSignal(int) {
  if (g_printer != nullptr) g_printer->RequestStop();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vantor::printersim;
  const std::string program = "vantorprint-printer";

  // Read the command line.
  ParsedOptions options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (options.showHelp) {
    std::cout << UsageText(program);
    return 0;
  }
  if (!options.error.empty()) {
    std::cerr << program << ": " << options.error << "\n\n" << UsageText(program);
    return 2;
  }

  // Open the job and status ports.
  PrinterSim printer(options.config, &std::cerr);
  std::string error;
  if (!printer.Open(&error)) {
    std::cerr << program << ": " << error << "\n";
    return 1;
  }

  // Serve jobs until told to stop.
  g_printer = &printer;
  struct sigaction stop = {};
  stop.sa_handler = StopOnSignal;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGINT, &stop, nullptr);
  signal(SIGPIPE, SIG_IGN);
  printer.Run();
  g_printer = nullptr;
  return 0;
}
