// The spooler channel of the Windows module under Wine: the job goes to the Windows print
// spooler (winspool) as one RAW document, Wine's spooler hands it to CUPS, and the private
// scheduler's raw queue delivers it to the simulated printer unchanged.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>

#include "host/ExitStatus.h"
#include "tests/host/ImageFixtures.h"
#include "tests/printer-sim/SimTestSupport.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TestSupport.h"
#include "tests/win32/WineSession.h"

namespace vantor::test::wine {
namespace {

constexpr const char* kModel = "Vantor Delma";
constexpr const char* kQueue = "vantor-wine";
// The simulator listens only on 127.0.0.x addresses and refuses any other in PrinterSim::Open.
constexpr const char* kPrinterAddress = "127.0.0.183";

TEST(Win32Spooler, WineSpoolerHandsTheRawJobToTheQueue) {
  VANTOR_REQUIRE_WINE();
  PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << cups.Problem();
  RunningSim printer(TestConfig("win32-spooler", 1), kPrinterAddress);
  // The queue comes after the printer because its URI needs the port the simulator has bound.
  ASSERT_TRUE(cups.AddRawQueue(kQueue, "socket://" + std::string(kPrinterAddress) + ":" +
                                           std::to_string(printer.JobPort())))
      << cups.Problem();

  const std::string dir = MakeTempDir("win32-spooler");
  host::test::TiffSpec spec;
  spec.width = 37;
  spec.height = 21;
  spec.samples = 3;
  spec.photometric = PHOTOMETRIC_RGB;
  host::test::WriteTiff(dir + "/photo.tif", spec);
  const std::string image = WindowsPath(dir + "/photo.tif");
  const Install windows("spooler");

  // A queue that Wine does not list is caught here, before a job is sent to it.
  const WineRun listed = windows.Run({"list", "ports", "Printer Driver"});
  ASSERT_NE(listed.out.find(kQueue), std::string::npos) << "Wine's spooler does not list the CUPS queue:\n"
                                                        << listed.out << listed.err;
  const WineRun spooled = windows.Run({"print", image, "-m", kModel, "-c", "Printer Driver", "-p", kQueue},
                                      FixedEnvironment());
  ASSERT_EQ(spooled.status, host::kExitPrinted) << spooled.err;
  // The exit status only says that the spooler took the job; CUPS delivers it afterwards, so the
  // records are read once the printer has stopped.
  printer.WaitUntilStopped();
  ASSERT_EQ(printer.Sim().Jobs().size(), 1u) << cups.ErrorLog();
  const std::string received = ReadFileOrEmpty(printer.Sim().Jobs()[0].path);

  // The same image and model go through the file channel with the same fixed environment, which
  // gives the bytes to compare with.
  const WineRun written = windows.Run({"print", image, "-m", kModel, "-c", "PostScript File", "-p", "ASCII base-85",
                                       "--output", WindowsPath(dir + "/job.ps")},
                                      FixedEnvironment());
  ASSERT_EQ(written.status, host::kExitPrinted) << written.err;
  const std::string job = ReadFileOrEmpty(dir + "/job.ps");
  // The delivered job must be the file job plus one closing 0x04 byte: a file of 1000 bytes has to
  // arrive as 1001. EXPECT_TRUE on the comparison keeps both jobs out of the failure message,
  // which gives just their sizes.
  EXPECT_TRUE(received == job + '\x04') << "received " << received.size() << " bytes, the file job has " << job.size();
}

}  // namespace
}  // namespace vantor::test::wine
