// piplgen runs on the build machine: it writes the module's property list, the same bytes the
// module exports as data, to a file the resource compiler embeds as the "PIPL" resource.
#include <cstdio>

#include "plugin/PluginExports.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: piplgen OUTPUT\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  const bool ok = std::fwrite(PluginPropertyList, 1, VANTOR_PROPERTY_LIST_SIZE, out) == VANTOR_PROPERTY_LIST_SIZE;
  return std::fclose(out) == 0 && ok ? 0 : 1;
}
