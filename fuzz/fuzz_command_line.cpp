// The host program's command line: the input is the arguments, separated by NUL bytes. It is
// parsed into a command or refused with a usage error.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "host/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  for (std::string_view piece : vantor::fuzz::SplitInput(vantor::fuzz::AsText(data, size), std::string_view("\0", 1)))
    args.emplace_back(piece);
  try {
    (void)vantor::host::ParseCommandLine(args);
  } catch (const vantor::host::UsageError&) {
  }
  return 0;
}
