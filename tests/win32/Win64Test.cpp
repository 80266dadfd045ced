// The 64-bit Windows build (scripts/build-win32.sh with WIN_ARCH=x86_64) under Wine: its record
// layout check finds the stated 64-bit offsets, and its file job equals the Linux build's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ExitStatus.h"
#include "tests/host/EndToEndSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/win32/WineSession.h"

namespace vantor::test::wine {
namespace {

// The Wine check also asks for the 32-bit build, because the session reports a problem without it,
// so these tests are skipped if either build is absent. A skip in SetUp keeps the test body from
// running, so Install is not given an empty folder here.
class Win64 : public ::testing::Test {
 protected:
  void SetUp() override {
    VANTOR_REQUIRE_WINE();
    if (Windows64BinDir().empty()) GTEST_SKIP() << "the 64-bit Windows build (build-win64) is not there";
  }
};

TEST_F(Win64, RecordLayoutCheck) {
  const Install windows("win64-layout", Windows64BinDir());
  const WineRun run = windows.RunProgram("export_record_layout.exe", {});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // Status 0 alone does not show which build ran, so the output has to name the 64-bit one.
  EXPECT_NE(run.out.find("64-bit build"), std::string::npos) << run.out;
}

TEST_F(Win64, FileJobEqualsTheLinuxJob) {
  const std::string dir = MakeTempDir("win64-job");
  const std::string image = SourceDir() + "/samples/sample.tif";
  // One list serves both programs, so both are asked for the same job. The paths are kept out of
  // it because each side needs its own form.
  const std::vector<std::string> options{"-m", "Vantor Lumo", "-o", "Media Size=A4", "--landscape"};
  std::vector<std::string> linuxArgs{"print", image, "--output", dir + "/linux.ps"};
  linuxArgs.insert(linuxArgs.end(), options.begin(), options.end());
  ASSERT_EQ(host::e2e::RunVantorprint(linuxArgs, dir + "/config", FixedEnvironment()).status, host::kExitPrinted);
  const Install windows("win64-job", Windows64BinDir());
  std::vector<std::string> windowsArgs{"print", WindowsPath(image), "--output", WindowsPath(dir + "/windows.ps")};
  windowsArgs.insert(windowsArgs.end(), options.begin(), options.end());
  const WineRun run = windows.Run(windowsArgs, FixedEnvironment());
  ASSERT_EQ(run.status, host::kExitPrinted) << run.err;
  EXPECT_TRUE(ReadFileOrEmpty(dir + "/windows.ps") == ReadFileOrEmpty(dir + "/linux.ps"));
}

}  // namespace
}  // namespace vantor::test::wine
