// The simulated printer: jobs saved byte for byte whatever the connection went through, status
// answers, printer errors, replies and dropped connections.
#include <gtest/gtest.h>

#include <functional>

#include "tests/printer-sim/SimTestSupport.h"
#include "tests/support/TestSupport.h"

namespace vantor::test {
namespace {

std::string JobBytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + i / 509) & 0xFF);
  return bytes;
}

struct DeliveryCase {
  const char* label;
  const char* address;
  std::function<void(printersim::SimConfig&)> configure;
};

class JobDeliveryTest : public testing::TestWithParam<DeliveryCase> {};

// The client retries refused and reset connections as a print channel does; the job that gets
// through is saved exactly as sent, and only that one.
TEST_P(JobDeliveryTest, SavesTheJobByteForByte) {
  printersim::SimConfig config = TestConfig("delivery", 1);
  GetParam().configure(config);
  RunningSim sim(config, GetParam().address);
  const std::string job = JobBytes(3 << 20);

  int fd = ConnectToSim(sim.Address(), sim.JobPort());
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(SendAll(fd, job));
  CloseFd(fd);
  sim.WaitUntilStopped();

  ASSERT_EQ(sim.Sim().Jobs().size(), 1u);
  const printersim::JobRecord& saved = sim.Sim().Jobs()[0];
  EXPECT_EQ(saved.bytes, static_cast<long long>(job.size()));
  EXPECT_FALSE(saved.dropped);
  EXPECT_EQ(saved.path, config.jobsDir + "/job-0001.prn");
  EXPECT_TRUE(ReadFileOrEmpty(saved.path) == job);
}

INSTANTIATE_TEST_SUITE_P(
    Connections, JobDeliveryTest,
    testing::Values(
        DeliveryCase{"Plain", "127.0.0.41", [](printersim::SimConfig&) {}},
        DeliveryCase{"RefusedForASecond", "127.0.0.42",
                     [](printersim::SimConfig& c) { c.refuseSeconds = 1; }},
        DeliveryCase{"FirstTwoReset", "127.0.0.43",
                     [](printersim::SimConfig& c) { c.refuseAttempts = 2; }},
        DeliveryCase{"AcceptedLate", "127.0.0.44",
                     [](printersim::SimConfig& c) { c.acceptDelayMs = 500; }}),
    [](const auto& info) { return info.param.label; });

TEST(PrinterSimTest, SavesEachJobInItsOwnFile) {
  RunningSim sim(TestConfig("jobs", 2), "127.0.0.45");
  for (const char* job : {"first job", "second job"}) {
    int fd = ConnectToSim(sim.Address(), sim.JobPort());
    ASSERT_GE(fd, 0);
    SendAll(fd, job);
    // The printer takes one job at a time: wait until it has finished this one.
    FinishSending(fd);
    ReadUntilClosed(fd);
    CloseFd(fd);
  }
  sim.WaitUntilStopped();
  ASSERT_EQ(sim.Sim().Jobs().size(), 2u);
  EXPECT_EQ(ReadFileOrEmpty(sim.Sim().Jobs()[0].path), "first job");
  EXPECT_EQ(ReadFileOrEmpty(sim.Sim().Jobs()[1].path), "second job");
}

TEST(PrinterSimTest, NeverOverwritesJobsOfAnEarlierRun) {
  printersim::SimConfig config = TestConfig("earlier", 1);
  WriteFileOrDie(config.jobsDir + "/job-0007.prn", "earlier job");
  RunningSim sim(config, "127.0.0.51");
  int fd = ConnectToSim(sim.Address(), sim.JobPort());
  ASSERT_GE(fd, 0);
  SendAll(fd, "new job");
  CloseFd(fd);
  sim.WaitUntilStopped();
  ASSERT_EQ(sim.Sim().Jobs().size(), 1u);
  EXPECT_EQ(sim.Sim().Jobs()[0].path, config.jobsDir + "/job-0008.prn");
  EXPECT_EQ(ReadFileOrEmpty(config.jobsDir + "/job-0007.prn"), "earlier job");
  EXPECT_EQ(ReadFileOrEmpty(config.jobsDir + "/job-0008.prn"), "new job");
}

// A second printer on the same address and ports must fail to start, not share them.
TEST(PrinterSimTest, PortsInUseAreReported) {
  RunningSim first(TestConfig("first", 0), "127.0.0.52");
  for (bool sameJobPort : {true, false}) {
    printersim::SimConfig config = TestConfig("second", 0);
    config.address = "127.0.0.52";
    config.jobPort = sameJobPort ? first.JobPort() : 0;
    config.statusPort = sameJobPort ? 0 : first.StatusPort();
    printersim::PrinterSim second(config, nullptr);
    std::string error;
    EXPECT_FALSE(second.Open(&error));
    EXPECT_NE(error.find(sameJobPort ? "TCP" : "UDP"), std::string::npos) << error;
  }
}

TEST(PrinterSimTest, AnswersEveryStatusDatagram) {
  printersim::SimConfig config = TestConfig("status", 0);
  config.statusText = "status: Warming Up";
  RunningSim sim(config, "127.0.0.46");
  EXPECT_EQ(QueryStatus(sim.Address(), sim.StatusPort()), "status: Warming Up");
  EXPECT_EQ(QueryStatus(sim.Address(), sim.StatusPort()), "status: Warming Up");
}

// The error is reported once the job has sent enough bytes, and only while that job lasts.
TEST(PrinterSimTest, ReportsPrinterErrorAfterTheGivenBytes) {
  printersim::SimConfig config = TestConfig("error", 1);
  config.errorAfter = 1000;
  RunningSim sim(config, "127.0.0.47");
  int fd = ConnectToSim(sim.Address(), sim.JobPort());
  ASSERT_GE(fd, 0);
  SendAll(fd, std::string(999, 'a'));
  EXPECT_EQ(WaitForStatus(sim.Address(), sim.StatusPort(), "status: Ready"), "status: Ready");
  SendAll(fd, "b");
  EXPECT_EQ(WaitForStatus(sim.Address(), sim.StatusPort(), "status: PrinterError"),
            "status: PrinterError");
  CloseFd(fd);
  sim.WaitUntilStopped();
  ASSERT_EQ(sim.Sim().Jobs().size(), 1u);
  EXPECT_EQ(sim.Sim().Jobs()[0].bytes, 1000);
}

TEST(PrinterSimTest, SendsItsReplyOnTheJobConnection) {
  printersim::SimConfig config = TestConfig("reply", 1);
  config.reply = "%%[ PrinterError: out of paper ]%%\n";
  config.replyAfter = 10;
  RunningSim sim(config, "127.0.0.48");
  int fd = ConnectToSim(sim.Address(), sim.JobPort());
  ASSERT_GE(fd, 0);
  SendAll(fd, "0123456789");
  FinishSending(fd);
  EXPECT_EQ(ReadUntilClosed(fd), config.reply);
  CloseFd(fd);
}

// A dropped connection keeps exactly the bytes taken before the drop.
TEST(PrinterSimTest, DropsTheConnectionMidJob) {
  printersim::SimConfig config = TestConfig("drop", 1);
  config.dropAfter = 5000;
  RunningSim sim(config, "127.0.0.49");
  const std::string job = JobBytes(200000);
  int fd = ConnectToSim(sim.Address(), sim.JobPort());
  ASSERT_GE(fd, 0);
  SendAll(fd, job);  // fails part-way once the reset arrives
  ReadUntilClosed(fd);
  CloseFd(fd);
  sim.WaitUntilStopped();
  ASSERT_EQ(sim.Sim().Jobs().size(), 1u);
  EXPECT_TRUE(sim.Sim().Jobs()[0].dropped);
  EXPECT_TRUE(ReadFileOrEmpty(sim.Sim().Jobs()[0].path) == job.substr(0, 5000));
}

TEST(PrinterSimTest, RefusesAddressesOutsideLoopback) {
  for (const char* address : {"192.168.1.5", "0.0.0.0", "127.0.1.1"}) {
    printersim::SimConfig config = TestConfig("refuse", 1);
    config.address = address;
    printersim::PrinterSim sim(config, nullptr);
    std::string error;
    EXPECT_FALSE(sim.Open(&error)) << address;
    EXPECT_NE(error.find(address), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vantor::test
