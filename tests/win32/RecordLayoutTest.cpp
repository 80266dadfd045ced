// The export record as the Windows build lays it out: the layout check compiled by the same
// cross compiler as the module, run under Wine, finds every field at the 32-bit host's offset.
// The module itself is checked too: a record the module and this host disagree on would show as
// a file job that differs from the Linux one, which the file job cases compare.
#include <gtest/gtest.h>

#include <string>

#include "tests/win32/WineSession.h"

namespace vantor::test::wine {
namespace {

TEST(Win32RecordLayout, EveryFieldAtTheHostsOffset) {
  VANTOR_REQUIRE_WINE();
  const Install windows("layout");
  const WineRun run = windows.RunProgram("export_record_layout.exe", {});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("32-bit build"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("layout ok"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vantor::test::wine
