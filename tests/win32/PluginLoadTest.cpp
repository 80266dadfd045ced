// The Windows host finds the module as the editor does: the property list resource must say
// "export module", and its code property names the entry point. Copies of the module with
// that resource changed show each refusal; the socket library stands for a DLL without one.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <string>

#include "tests/support/TestSupport.h"
#include "tests/win32/WineSession.h"

namespace vantor::test::wine {
namespace {

// Replaces every occurrence of `from` in the file by `to` (same length); the count replaced.
int Patch(const std::string& path, const std::string& from, const std::string& to) {
  std::string bytes = ReadFileOrEmpty(path);
  int count = 0;
  for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1), ++count)
    bytes.replace(at, from.size(), to);
  WriteFileOrDie(path, bytes);
  return count;
}

// A property's header as stored: vendor "8BIM" and the key, little-endian, then id 0 and the
// data's length.
std::string PropertyHeader(const char* key, char length) {
  std::string header = "MIB8";
  header += std::string(key).substr(0, 4);
  std::reverse(header.begin() + 4, header.end());
  return header + std::string(4, '\0') + std::string(1, length) + std::string(3, '\0');
}

struct LoadCase {
  const char* name;
  std::string from, to;      // the change made to the module's property list; empty: none
  const char* plugin;        // the file given to --plugin
  const char* message;       // part of what the host says
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class Win32PluginLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(Win32PluginLoad, IsRefusedWithAMessage) {
  VANTOR_REQUIRE_WINE();
  const LoadCase& c = GetParam();
  const Install windows("plugin-load");
  if (!c.from.empty()) {
    ASSERT_GT(Patch(windows.Dir() + "/VNTRPRNT.8BE", c.from, c.to), 0);
  }
  const WineRun run = windows.Run({"list", "models", "--plugin", WindowsPath(windows.Dir() + "/" + c.plugin)});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

const LoadCase kCases[] = {
    {"NoPropertyList", "", "", "OSTSOCK.DLL", "has no property list resource"},
    {"NotAnExportModule", PropertyHeader("kind", 4) + "MEB8", PropertyHeader("kind", 4) + "MFB8", "VNTRPRNT.8BE",
     "is not an export module plug-in"},
    // The entry point is looked up by the name the list gives, not by a fixed one.
    {"EntryPointNamedByTheList", PropertyHeader("wx86", 12) + "ENTRYPOINT", PropertyHeader("wx86", 12) + "ENTRYP0INT",
     "VNTRPRNT.8BE", "does not export ENTRYP0INT"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Win32PluginLoad, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Win32PluginLoad, TheModuleBesideTheProgramLoads) {
  VANTOR_REQUIRE_WINE();
  const Install windows("plugin-ok");
  const WineRun run = windows.Run({"list", "models"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Vantor Lumo"), std::string::npos) << run.out;
}

// The resource holds the bytes the Linux module exports as data: the module's file holds them
// twice, as its own data export and as the resource.
TEST(Win32PluginLoad, PropertyListResourceHoldsTheLinuxBytes) {
  VANTOR_REQUIRE_WINE();
  void* linux = ::dlopen((BinDir() + "/libVNTRPRNT.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(linux, nullptr) << ::dlerror();
  const auto* list = static_cast<const char*>(::dlsym(linux, "PluginPropertyList"));
  ASSERT_NE(list, nullptr);
  const std::string bytes(list, 130);
  ::dlclose(linux);
  const std::string module = ReadFileOrEmpty(WindowsBinDir() + "/VNTRPRNT.8BE");
  int found = 0;
  for (size_t at = module.find(bytes); at != std::string::npos; at = module.find(bytes, at + 1)) ++found;
  EXPECT_EQ(found, 2);
}

}  // namespace
}  // namespace vantor::test::wine
