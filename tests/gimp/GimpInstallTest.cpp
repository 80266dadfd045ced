// Both ways of installing the GIMP plug-in (scripts/install-gimp.sh for one user, cmake --install
// for every user) must put beside it everything the plug-in module loads from its own folder at
// run time: the modules (the socket library, the desktop dialogs an interactive run shows) and
// the help pages. The build puts all of them beside the module in build/bin.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/TestSupport.h"

namespace vantor::gimp::test {
namespace {

namespace fs = std::filesystem;

// The files the plug-in module finds beside itself: the shared modules and the help pages.
std::set<std::string> FilesBesideTheModule(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const bool module = name.rfind("lib", 0) == 0 && entry.path().extension() == ".so";
    if (module || entry.path().extension() == ".html") names.insert(name);
  }
  return names;
}

// The folder among the installed files that holds vantorprint-gimp.
fs::path PluginFolder(const fs::path& root) {
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.path().filename() == "vantorprint-gimp" && entry.is_regular_file()) return entry.path().parent_path();
  return {};
}

struct InstallCase {
  const char* name;
  const char* command;  // ROOT: where to install, BUILD: the build folder, SOURCE: the source tree
};

class GimpInstall : public ::testing::TestWithParam<InstallCase> {};

TEST_P(GimpInstall, PutsEverythingThePluginLoadsBesideIt) {
  const fs::path bin = vantor::test::BinDir();
  const std::set<std::string> expected = FilesBesideTheModule(bin);
  ASSERT_TRUE(expected.count("libVNTRPRNT.so"));

  const std::string root = vantor::test::MakeTempDir("gimp-install");
  std::string command = GetParam().command;
  for (const auto& [word, value] : {std::pair<std::string, std::string>{"ROOT", root},
                                    {"BUILD", bin.parent_path().string()},
                                    {"SOURCE", vantor::test::SourceDir()}}) {
    for (std::size_t at; (at = command.find(word)) != std::string::npos;) command.replace(at, word.size(), vantor::test::ShellQuoted(value));
  }
  ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;

  const fs::path folder = PluginFolder(root);
  ASSERT_FALSE(folder.empty()) << "no vantorprint-gimp installed under " << root;
  const std::set<std::string> installed = FilesBesideTheModule(folder);
  for (const std::string& name : expected) EXPECT_TRUE(installed.count(name)) << name << " is missing in " << folder;
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GimpInstall,
    ::testing::Values(InstallCase{"ForOneUser", "env XDG_CONFIG_HOME=ROOT bash SOURCE/scripts/install-gimp.sh BUILD"},
                      InstallCase{"ForEveryUser", "env DESTDIR=ROOT cmake --install BUILD"}),
    [](const ::testing::TestParamInfo<InstallCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::gimp::test
