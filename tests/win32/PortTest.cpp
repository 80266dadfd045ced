// The local port channel of the Windows module under Wine: the spooler's port list (EnumPorts)
// offers LPT3:, the prefix maps that port to a file, and the job reaches it through overlapped
// writes, ended by the byte 4 a PostScript printer's port takes as the end of the job.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/ExitStatus.h"
#include "tests/support/TestSupport.h"
#include "tests/win32/WineSession.h"

namespace vantor::test::wine {
namespace {

namespace fs = std::filesystem;

TEST(Win32Port, JobReachesTheLocalPortWithEndOfJob) {
  VANTOR_REQUIRE_WINE();
  const std::string dir = MakeTempDir("win32-port");
  const std::string device = dir + "/lpt3";
  WriteFileOrDie(device, "");
  const fs::path link = PrefixDir() + "/dosdevices/lpt3";
  fs::remove(link);
  fs::create_symlink(device, link);
  const Install windows("port");
  const std::string image = WindowsPath(SourceDir() + "/samples/sample.tif");

  const WineRun ports = windows.Run({"list", "ports", "Local Port"});
  EXPECT_NE(ports.out.find("LPT3:"), std::string::npos) << ports.out;
  EXPECT_EQ(ports.out.find("FILE:"), std::string::npos) << ports.out;
  EXPECT_EQ(ports.out.find("COM"), std::string::npos) << ports.out;
  const WineRun sent = windows.Run({"print", image, "-m", "Vantor Delma", "-c", "Local Port", "-p", "LPT3:"},
                                   FixedEnvironment());
  const WineRun written = windows.Run({"print", image, "-m", "Vantor Delma", "-c", "PostScript File", "-p",
                                       "ASCII base-85", "--output", WindowsPath(dir + "/job.ps")},
                                      FixedEnvironment());
  fs::remove(link);
  ASSERT_EQ(sent.status, host::kExitPrinted) << sent.err;
  ASSERT_EQ(written.status, host::kExitPrinted) << written.err;
  const std::string received = ReadFileOrEmpty(device), job = ReadFileOrEmpty(dir + "/job.ps");
  EXPECT_TRUE(received == job + '\x04') << "the port got " << received.size() << " bytes, the file job has "
                                        << job.size();
}

}  // namespace
}  // namespace vantor::test::wine
