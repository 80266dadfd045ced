// A CUPS instance (lpoptions -p QUEUE/INSTANCE ...) is offered as a printer of its own, and a job
// printed to it goes to its queue with the instance's saved options.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cups/cups.h>

#include <string>

#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

constexpr const char* kQueue = "vantor-instances";

TEST(EndToEndSpoolerInstance, IsListedAndPrintsToItsQueueWithItsOptions) {
  vantor::test::PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << cups.Problem();
  ASSERT_TRUE(cups.AddRawQueue(kQueue, "socket://127.0.0.162:9")) << cups.Problem();
  cups.Run("cupsdisable " + std::string(kQueue));  // jobs wait in the queue, where they are seen

  // The instance as lpoptions saves it: in the user's file, and for root in the server root's.
  const std::string dir = vantor::test::MakeTempDir("e2e-instance");
  const std::string options = "Dest " + std::string(kQueue) + "/draft job-priority=77\n";
  vantor::test::WriteFileOrDie(dir + "/home/.cups/lpoptions", options);
  vantor::test::WriteFileOrDie(dir + "/serverroot/lpoptions", options);
  const std::map<std::string, std::string> env = {{"HOME", dir + "/home"}, {"CUPS_SERVERROOT", dir + "/serverroot"}};

  const ProgramRun ports = RunHostProgram("vantorprint", {"list", "ports", "Printer Driver"}, dir + "/config", env);
  ASSERT_EQ(ports.status, 0) << ports.err;
  EXPECT_NE(ports.out.find(std::string(kQueue) + "/draft\n"), std::string::npos) << ports.out;

  const std::string image = dir + "/photo.tif";
  test::TiffSpec spec;
  spec.width = 9;
  spec.height = 7;
  test::WriteTiff(image, spec);
  const ProgramRun run = RunHostProgram(
      "vantorprint", {"print", image, "-m", "Vantor Delma", "-c", "Printer Driver", "-p", std::string(kQueue) + "/draft"},
      dir + "/config", env);
  ASSERT_EQ(run.status, 0) << run.err << cups.ErrorLog();

  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ACTIVE);
  ASSERT_EQ(count, 1) << cups.ErrorLog();
  EXPECT_EQ(jobs[0].priority, 77) << "the instance's options were not sent";
  cupsFreeJobs(count, jobs);
}

}  // namespace
}  // namespace vantor::host::e2e
