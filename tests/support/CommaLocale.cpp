#include "tests/support/CommaLocale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "tests/support/TestSupport.h"

namespace vantor::test {

namespace {

// Sets the locale in this process to check that it exists and uses a comma, then goes back to C.
bool HasCommaLocale() {
  const bool set = std::setlocale(LC_ALL, kCommaLocale) != nullptr;
  const bool comma = set && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
  std::setlocale(LC_ALL, "C");
  return comma;
}

}  // namespace

std::optional<std::map<std::string, std::string>> CommaLocaleEnvironment() {
  std::map<std::string, std::string> env{{"VANTORPRINT_TEST_LOCALE", kCommaLocale}};
  if (HasCommaLocale()) return env;

  // Not generated on this machine: generate it into the build folder (no root needed).
  const std::string folder = BinDir() + "/../test-locales";
  const std::string target = folder + "/" + kCommaLocale;
  if (!std::filesystem::exists(target + "/LC_NUMERIC")) {
    // Tests run in parallel: each generates into its own folder and the first rename wins.
    std::filesystem::create_directories(folder);
    const std::string own = target + ".part" + std::to_string(getpid());
    const std::string command = "localedef -i de_DE -f UTF-8 '" + own + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(own + "/LC_NUMERIC")) return std::nullopt;
    std::error_code ignored;
    std::filesystem::rename(own, target, ignored);
    std::filesystem::remove_all(own, ignored);
    if (!std::filesystem::exists(target + "/LC_NUMERIC")) return std::nullopt;
  }
  const char* previous = std::getenv("LOCPATH");
  const std::string saved = previous ? previous : "";
  setenv("LOCPATH", folder.c_str(), 1);
  const bool usable = HasCommaLocale();
  if (previous) setenv("LOCPATH", saved.c_str(), 1); else unsetenv("LOCPATH");
  if (!usable) return std::nullopt;
  env["LOCPATH"] = folder;
  return env;
}

}  // namespace vantor::test
