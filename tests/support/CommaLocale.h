// A locale that writes numbers with a decimal comma, for tests that run the plug-in in a host
// process that has switched to such a locale.
#pragma once
#include <map>
#include <optional>
#include <string>

namespace vantor::test {

// The environment a child process needs to set the comma locale: its name (for setlocale) and,
// when the machine has not generated it, LOCPATH pointing at a copy this helper generated with
// localedef in the build folder. No value when neither works (the test should then skip).
std::optional<std::map<std::string, std::string>> CommaLocaleEnvironment();

// The name the environment above makes available.
constexpr const char* kCommaLocale = "de_DE.UTF-8";

}  // namespace vantor::test
