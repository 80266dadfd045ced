// The vantorprint program: parses the command line, loads the plug-in and runs the command.
#pragma once
#include <string>
#include <vector>

namespace vantor::host {

// `args` excludes the program name; returns the exit status.
int RunVantorPrint(const std::vector<std::string>& args);

}  // namespace vantor::host
