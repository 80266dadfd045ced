// OSTSOCK.DLL exports what libOSTSOCK.so exports: the four factories and the classes' members,
// virtual tables and type information by their (same) mangled names. Only the type-name
// strings are the Linux library's own: Windows clients reach them through the exported type
// information.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/TestSupport.h"
#include "tests/win32/WineSession.h"

namespace vantor::test::wine {
namespace {

std::set<std::string> Lines(const std::string& command) {
  std::set<std::string> lines;
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return lines;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, out)) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) lines.insert(line);
  }
  ::pclose(out);
  return lines;
}

TEST(Win32Exports, SocketLibraryExportsWhatTheLinuxOneDoes) {
  if (WindowsBinDir().empty()) GTEST_SKIP() << "the Windows build (build-win32) is not there";
  if (std::system("command -v i686-w64-mingw32-objdump >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "i686-w64-mingw32-objdump is not installed";
  std::set<std::string> linux =
      Lines("nm -D --defined-only '" + BinDir() + "/libOSTSOCK.so' | awk '{print $3}' | grep -v '^_ZTS'");
  // The export table's name column: "[ordinal] name" lines after the name pointer table heading.
  const std::set<std::string> windows =
      Lines("i686-w64-mingw32-objdump -p '" + WindowsBinDir() +
            "/OSTSOCK.DLL' | sed -n '/Ordinal\\/Name Pointer\\] Table/,/^$/p' | awk 'NF>=3 {print $NF}'");
  ASSERT_GT(linux.size(), 4u);
  for (const char* factory : {"MakeSocketFactory", "ReleaseSocketFactory", "MakeHostFactory", "ReleaseHostFactory"})
    EXPECT_TRUE(windows.count(factory)) << factory;
  std::ostringstream missing;
  for (const std::string& name : linux)
    if (!windows.count(name)) missing << " " << name;
  EXPECT_EQ(missing.str(), "") << "exported on Linux only";
}

}  // namespace
}  // namespace vantor::test::wine
