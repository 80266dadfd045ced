// The simulator's command line.
#pragma once

#include <string>
#include <vector>

#include "tools/printer-sim/SimConfig.h"

namespace vantor::printersim {

struct ParsedOptions {
  SimConfig config;
  bool showHelp = false;
  std::string error;  // empty when the command line was good
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);
std::string UsageText(const std::string& program);

// True when text is a dotted address 127.0.0.x (x from 1 to 254).
bool IsLoopbackAddress(const std::string& text);

}  // namespace vantor::printersim
