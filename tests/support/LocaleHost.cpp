// vantorprint as an editor host that switches its process to the user's locale before it loads
// the plug-in (as GIMP and every Qt or GTK program does): the locale named by
// VANTORPRINT_TEST_LOCALE, or status 77 when this machine cannot set it.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/Application.h"

int main(int argc, char** argv) {
  const char* name = std::getenv("VANTORPRINT_TEST_LOCALE");
  if (!name || !std::setlocale(LC_ALL, name)) {
    std::fprintf(stderr, "locale_host: cannot set the locale %s\n", name ? name : "(none)");
    return 77;
  }
  return vantor::host::RunVantorPrint(std::vector<std::string>(argv + 1, argv + argc));
}
