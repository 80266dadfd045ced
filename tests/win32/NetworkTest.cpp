// The TCP/IP channel of the Windows module under Wine: OSTSOCK.DLL on Windows Sockets reaches
// the Linux printer simulator on its own loopback address, delivers the job the file channel
// writes in binary form, and a printer that reports PrinterError mid-job ends the run with the
// message the Linux build gives.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>

#include "host/ExitStatus.h"
#include "tests/host/ImageFixtures.h"
#include "tests/printer-sim/SimTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/win32/WineSession.h"

namespace vantor::test::wine {
namespace {

constexpr const char* kModel = "Vantor Delma";

std::string WriteImage(const std::string& dir, int width, int height) {
  host::test::TiffSpec spec;
  spec.width = width;
  spec.height = height;
  spec.samples = 3;
  spec.photometric = PHOTOMETRIC_RGB;
  spec.xResolution = spec.yResolution = 300;
  const std::string path = dir + "/photo.tif";
  host::test::WriteTiff(path, spec);
  return path;
}

printersim::SimConfig PrinterConfig(const char* hint) {
  printersim::SimConfig config = TestConfig(hint, 1);
  config.jobPort = 9100;
  config.statusPort = 9101;
  return config;
}

TEST(Win32Network, PrinterReceivesTheFileChannelsBinaryJob) {
  VANTOR_REQUIRE_WINE();
  const std::string address = "127.0.0.181";
  RunningSim printer(PrinterConfig("win32-network"), address);
  const std::string dir = MakeTempDir("win32-network");
  const std::string image = WindowsPath(WriteImage(dir, 40, 24));
  const Install windows("network");
  const WineRun added = windows.Run({"printers", "add", "Studio", address});
  ASSERT_EQ(added.status, 0) << added.err;
  const WineRun sent = windows.Run({"print", image, "-m", kModel, "-c", "TCP/IP", "-p", "Studio"}, FixedEnvironment());
  ASSERT_EQ(sent.status, host::kExitPrinted) << sent.err;
  printer.WaitUntilStopped();
  ASSERT_EQ(printer.Sim().Jobs().size(), 1u);
  const std::string received = ReadFileOrEmpty(printer.Sim().Jobs()[0].path);

  const WineRun written = windows.Run(
      {"print", image, "-m", kModel, "-c", "PostScript File", "-p", "Binary", "--output", WindowsPath(dir + "/job.ps")},
      FixedEnvironment());
  ASSERT_EQ(written.status, host::kExitPrinted) << written.err;
  const std::string job = ReadFileOrEmpty(dir + "/job.ps");
  EXPECT_TRUE(received == job) << "received " << received.size() << " bytes, the file job has " << job.size();
}

TEST(Win32Network, PrinterErrorEndsTheRunWithAMessage) {
  VANTOR_REQUIRE_WINE();
  const std::string address = "127.0.0.182";
  printersim::SimConfig config = PrinterConfig("win32-printer-error");
  config.errorAfter = 4000;
  RunningSim printer(config, address);
  const std::string dir = MakeTempDir("win32-printer-error");
  // Far larger than the socket buffers, so the error comes while the job is being sent.
  const std::string image = WindowsPath(WriteImage(dir, 400, 2000));
  const Install windows("printer-error");
  ASSERT_EQ(windows.Run({"printers", "add", "Faulty", address}).status, 0);
  const WineRun run = windows.Run({"print", image, "-m", kModel, "-c", "TCP/IP", "-p", "Faulty"});
  EXPECT_EQ(run.status, host::kExitFailed) << run.err;
  EXPECT_NE(run.err.find("There is a problem with the printer"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace vantor::test::wine
