// `vantorprint print -c "Printer Driver"` through a private CUPS scheduler to a raw queue whose
// device is the simulated printer: the queue holds the job while it is stopped, and the printer
// receives exactly the job the file channel writes in ASCII85 form, followed by the byte 4 that
// ends a job on a PostScript printer's serial line.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>

#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/printer-sim/SimTestSupport.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

constexpr const char* kModel = "Vantor Delma";
constexpr const char* kQueue = "vantor-e2e";
constexpr const char* kPrinterAddress = "127.0.0.31";

TEST(EndToEndSpooler, QueueDeliversTheFileChannelsAsciiJobAndEndOfJob) {
  vantor::test::PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << cups.Problem();
  vantor::test::RunningSim printer(vantor::test::TestConfig("spooler", 1), kPrinterAddress);
  ASSERT_TRUE(cups.AddRawQueue(kQueue, "socket://" + std::string(kPrinterAddress) + ":" +
                                           std::to_string(printer.JobPort())))
      << cups.Problem();

  const std::string dir = vantor::test::MakeTempDir("e2e-spooler");
  const std::string config = dir + "/config", image = dir + "/photo.tif";
  test::TiffSpec spec;
  spec.width = 37;
  spec.height = 21;
  spec.samples = 3;
  spec.photometric = PHOTOMETRIC_RGB;
  test::WriteTiff(image, spec);

  // The queue is stopped, so the job waits in it where lpstat sees it.
  cups.Run("cupsdisable " + std::string(kQueue));
  const ProgramRun spooled = RunVantorprint({"print", image, "-m", kModel, "-c", "Printer Driver", "-p", kQueue}, config);
  ASSERT_EQ(spooled.status, 0) << spooled.err;
  const std::string queued = cups.Run("lpstat -o " + std::string(kQueue));
  EXPECT_NE(queued.find(std::string(kQueue) + "-"), std::string::npos) << queued;
  cups.Run("cupsenable " + std::string(kQueue));
  printer.WaitUntilStopped();
  ASSERT_EQ(printer.Sim().Jobs().size(), 1u) << cups.ErrorLog();
  const std::string received = vantor::test::ReadFileOrEmpty(printer.Sim().Jobs()[0].path);

  const std::string file = dir + "/job.ps";
  const ProgramRun written =
      RunVantorprint({"print", image, "-m", kModel, "-c", "PostScript File", "-p", "ASCII base-85", "--output", file}, config);
  ASSERT_EQ(written.status, 0) << written.err;
  const std::string job = vantor::test::ReadFileOrEmpty(file);
  ASSERT_NE(job.find("~>"), std::string::npos) << "the file job is not in ASCII85 form";
  EXPECT_TRUE(WithoutDate(received) == WithoutDate(job) + '\x04')
      << "received " << received.size() << " bytes, the file job has " << job.size();
}

}  // namespace
}  // namespace vantor::host::e2e
