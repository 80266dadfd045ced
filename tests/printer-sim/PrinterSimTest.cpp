// The simulated printer: jobs saved byte for byte whatever the connection went through, status
// answers, printer errors, replies and dropped connections.
#include <gtest/gtest.h>
#include <vector>
#include <chrono>
#include <unistd.h>
#include <sys/socket.h>
#include <poll.h>
#include <arpa/inet.h>

#include <functional>

#include "tests/printer-sim/SimTestSupport.h"
#include "tests/support/TestSupport.h"

namespace vantor::test {
namespace {

// The multiplier 13 is odd, so 256 bytes in a row within a block of 509 take every byte value
// once, control characters included. Adding i / 509 shifts the pattern from block to block, so
// lost, repeated or swapped pieces are likely to show.
std::string JobBytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + i / 509) & 0xFF);
  return bytes;
}

// One way a connection can go. `configure` changes the config before the simulator starts, and
// each case has its own address, so cases running side by side do not compete for one.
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
  // 3 MiB, far more than one socket read usually returns, so the job has to be put together from
  // many pieces.
  const std::string job = JobBytes(3 << 20);

  int fd = ConnectToSim(sim.Address(), sim.JobPort());
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(SendAll(fd, job));
  CloseFd(fd);
  // The job record and file are examined after the simulator has stopped, when nothing more is
  // being written to them.
  sim.WaitUntilStopped();

  ASSERT_EQ(sim.Sim().Jobs().size(), 1u);
  const printersim::JobRecord& saved = sim.Sim().Jobs()[0];
  EXPECT_EQ(saved.bytes, static_cast<long long>(job.size()));
  EXPECT_FALSE(saved.dropped);
  EXPECT_EQ(saved.path, config.jobsDir + "/job-0001.prn");
  // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data, as
  // EXPECT_EQ would.
  EXPECT_TRUE(ReadFileOrEmpty(saved.path) == job);
}

// Apart from Plain, each case changes one setting. With FirstTwoReset the test still expects a
// single job under number 0001, so the reset attempts must leave neither a record nor a file.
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
    // Returns when the printer closes its side, which marks the end of this job. Connecting
    // earlier would overlap with it.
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
  // Numbering continues after the file already there: 7 exists, so the new job gets 8, although 1
  // to 6 are free.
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
  // Each round shares one port with the first printer and leaves the other at 0, so the error can
  // be tied to the shared one: TCP for jobs, UDP for status.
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
  // A second query shows that the answer is not used up by the first.
  EXPECT_EQ(QueryStatus(sim.Address(), sim.StatusPort()), "status: Warming Up");
}

// The error is reported once the job has sent enough bytes, and only while that job lasts.
TEST(PrinterSimTest, ReportsPrinterErrorAfterTheGivenBytes) {
  printersim::SimConfig config = TestConfig("error", 1);
  config.errorAfter = 1000;
  RunningSim sim(config, "127.0.0.47");
  int fd = ConnectToSim(sim.Address(), sim.JobPort());
  ASSERT_GE(fd, 0);
  // One byte short of the 1000 set above, so the status is still Ready; the single byte sent next
  // reaches the limit.
  SendAll(fd, std::string(999, 'a'));
  EXPECT_EQ(WaitForStatus(sim.Address(), sim.StatusPort(), "status: Ready"), "status: Ready");
  SendAll(fd, "b");
  // Waits for the status instead of asking once: the job travels over TCP and the query over UDP,
  // so the query may arrive before the last byte has been read.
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
  // Equal to the length of the job below, so the reply falls due with its last byte.
  config.replyAfter = 10;
  RunningSim sim(config, "127.0.0.48");
  int fd = ConnectToSim(sim.Address(), sim.JobPort());
  ASSERT_GE(fd, 0);
  SendAll(fd, "0123456789");
  // Ends the sending side while the connection stays open for reading, so the reply can still
  // arrive.
  FinishSending(fd);
  EXPECT_EQ(ReadUntilClosed(fd), config.reply);
  CloseFd(fd);
}

// What a printer says once the job's data has ended, and a printer that answers before it
// has read anything of the job.
TEST(PrinterSimTest, AnswersAfterTheJobOrBeforeReadingIt) {
  // `holdMs` also picks the kind of answer: 0 uses `endReply`, sent after the data has ended, and
  // 300 uses `reply`, sent while the printer is still holding off reading.
  const struct {
    const char* what;
    const char* address;
    int holdMs;
  } cases[] = {{"at the end", "127.0.0.150", 0}, {"before reading", "127.0.0.151", 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    printersim::SimConfig config = TestConfig("answer", 1);
    config.holdMs = c.holdMs;
    if (c.holdMs) config.reply = "%%[ status: idle ]%%\n";
    else config.endReply = "%%[ status: idle ]%%\n";
    RunningSim sim(config, c.address);
    // Taken before connecting, so the measured time covers the whole hold. The steady clock is not
    // affected by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    int fd = ConnectToSim(sim.Address(), sim.JobPort());
    ASSERT_GE(fd, 0);
    SendAll(fd, "0123456789");
    FinishSending(fd);
    EXPECT_EQ(ReadUntilClosed(fd), "%%[ status: idle ]%%\n");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(c.holdMs));
    CloseFd(fd);
    sim.WaitUntilStopped();
    ASSERT_EQ(sim.Sim().Jobs().size(), 1u);
    // Answering early must not cost any data: the ten bytes are saved in both cases.
    EXPECT_EQ(ReadFileOrEmpty(sim.Sim().Jobs()[0].path), "0123456789");
  }
}

// Every status answer comes after an empty datagram, as some printers send them.
TEST(PrinterSimTest, SendsAnEmptyDatagramBeforeEachStatus) {
  printersim::SimConfig config = TestConfig("empty", 0);
  config.emptyDatagrams = true;
  RunningSim sim(config, "127.0.0.152");
  // A plain socket is used here because the test has to see two separate datagrams, one of them
  // empty.
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(sim.StatusPort()));
  inet_pton(AF_INET, sim.Address().c_str(), &to.sin_addr);
  ASSERT_EQ(sendto(fd, " ", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 1);
  std::vector<std::string> answers;
  char buffer[256];
  // Waits up to five seconds for each datagram. On a timeout the list stays short and the
  // comparison below fails, so the test does not hang.
  for (int i = 0; i < 2; ++i) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    // For UDP a length of 0 is a real, empty datagram, not a closed connection as with TCP, so it
    // is recorded; only a negative result is left out.
    if (n >= 0) answers.emplace_back(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  EXPECT_EQ(answers, (std::vector<std::string>{"", "status: Ready"}));
}

// A dropped connection keeps exactly the bytes taken before the drop.
TEST(PrinterSimTest, DropsTheConnectionMidJob) {
  printersim::SimConfig config = TestConfig("drop", 1);
  // Well below the 200000 bytes sent, so the drop comes while the client still has data to send.
  config.dropAfter = 5000;
  RunningSim sim(config, "127.0.0.49");
  const std::string job = JobBytes(200000);
  int fd = ConnectToSim(sim.Address(), sim.JobPort());
  ASSERT_GE(fd, 0);
  SendAll(fd, job);  // fails part-way once the reset arrives
  // Waits until the connection is really gone before the client closes its own end.
  ReadUntilClosed(fd);
  CloseFd(fd);
  sim.WaitUntilStopped();
  ASSERT_EQ(sim.Sim().Jobs().size(), 1u);
  EXPECT_TRUE(sim.Sim().Jobs()[0].dropped);
  // The file must end exactly at the limit, even if more bytes had already reached the machine
  // when the connection was dropped.
  EXPECT_TRUE(ReadFileOrEmpty(sim.Sim().Jobs()[0].path) == job.substr(0, 5000));
}

// Tries a private network address, the wildcard address, and one that also starts with 127, so the
// accepted range is narrower than the whole loopback block. Open itself must fail and name the
// address; no client connects.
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
