// The local port channel against a FIFO whose reader the test controls: a printer that drains,
// one that drains slowly, one that stalls and one that goes away in the middle of the job.
#include <gtest/gtest.h>

#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <thread>

#include "output/PortOutput.h"
#include "output/ProgressDlg.h"
#include "tests/output/RecordingUi.h"
#include "tests/support/TestSupport.h"

namespace vantor {
namespace {

constexpr char kEndOfJob = '\x04';
// Short wait steps: the stall logic is the same, the tests just do not take minutes.
constexpr unsigned kTestWaitStepMs = 40;

// How the printer at the other end of the FIFO behaves.
enum class Reader {
  Drains,     // reads everything as it comes
  Slow,       // reads a little at a time with pauses shorter than a wait step
  Sluggish,   // pauses longer than one wait step (but shorter than all of them) between reads
  Stalls,     // never reads
  Vanishes,   // reads the first bytes, then closes
};

// A FIFO device with a small buffer, so that a job of some kilobytes already fills it.
class FifoPrinter {
 public:
  FifoPrinter(const std::string& path, Reader behaviour) : path_(path), behaviour_(behaviour) {
    if (mkfifo(path.c_str(), 0600) != 0) return;
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd_ >= 0) fcntl(fd_, F_SETPIPE_SZ, 4096);
  }
  ~FifoPrinter() {
    Stop();
    if (fd_ >= 0) close(fd_);
  }
  bool Ready() const { return fd_ >= 0; }
  // Starts reading; call after the channel has opened its end.
  void Start() {
    thread_ = std::thread([this] { Read(); });
  }
  // Waits for the reader (which ends when the writer has closed) and returns what it received.
  std::string Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return received_;
  }

 private:
  void Read() {
    if (behaviour_ == Reader::Stalls) return;
    char buf[8192];
    // Reads until the channel closes its end; stop_ only ends a reader that sees nothing.
    while (fd_ >= 0) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 5) <= 0) {
        if (stop_) return;
        continue;
      }
      const std::size_t want = behaviour_ == Reader::Slow ? 512 : sizeof buf;
      const ssize_t n = read(fd_, buf, want);
      if (n == 0) return;  // end of file: the writer closed
      if (n > 0) received_.append(buf, static_cast<std::size_t>(n));
      if (behaviour_ == Reader::Vanishes && received_.size() >= 1000) {
        close(fd_);
        fd_ = -1;
        return;
      }
      if (behaviour_ == Reader::Slow) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (behaviour_ == Reader::Sluggish)
        std::this_thread::sleep_for(std::chrono::milliseconds(kTestWaitStepMs * 2));
    }
  }

  std::string path_;
  Reader behaviour_;
  int fd_ = -1;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::string received_;
};

std::string Job(std::size_t size) {
  std::string job = "%!PS-Adobe-3.0\n";
  while (job.size() < size) job += static_cast<char>('A' + job.size() % 26);
  return job;
}

struct DeviceCase {
  const char* name;
  Reader reader;
  int result;
  bool printerErrorShown;
  int abortFlag;
};

class PortOutputDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(PortOutputDevice, WritesWaitForTheDeviceWithinBounds) {
  const DeviceCase& c = GetParam();
  test::ScopedRecordingUi ui;
  const std::string path = test::MakeTempDir("port") + "/printer";
  FifoPrinter printer(path, c.reader);
  ASSERT_TRUE(printer.Ready());
  CPortOutput channel;
  channel.SetWaitStep(kTestWaitStepMs);
  channel.SetPort(path.c_str());
  ASSERT_EQ(channel.OpenOutput(), 1);
  printer.Start();

  CProgressDlg progress;
  const std::string job = Job(64 * 1024);
  EXPECT_EQ(channel.WriteOutput(job.data(), static_cast<int>(job.size()), &progress), c.result);
  EXPECT_EQ(progress.m_bAbort, c.abortFlag);
  channel.CloseOutput();
  EXPECT_EQ(channel.IsOpen(), 0);
  const std::string received = printer.Stop();

  if (c.printerErrorShown) {
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].caption, "Printer Error");
    // The standard text, then the device's own reason.
    EXPECT_EQ(ui->messages[0].text.rfind(
                  "There is a problem with the selected printer.\nPlease correct the problem, then click 'OK'.", 0),
              0u)
        << ui->messages[0].text;
    EXPECT_EQ(ui->messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(channel.IsCancelled(), 1);
  } else {
    EXPECT_TRUE(ui->messages.empty()) << ui->messages[0].text;
    EXPECT_EQ(channel.IsCancelled(), 0);
  }
  if (c.result == 1) {
    // Every byte once, in order, then the end-of-job byte.
    EXPECT_EQ(received.size(), job.size() + 1);
    EXPECT_TRUE(received == job + kEndOfJob);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Readers, PortOutputDevice,
    ::testing::Values(DeviceCase{"Drains", Reader::Drains, 1, false, 0},
                      DeviceCase{"DrainsSlowly", Reader::Slow, 1, false, 0},
                      DeviceCase{"PausesLongerThanOneWait", Reader::Sluggish, 1, false, 0},
                      DeviceCase{"Stalls", Reader::Stalls, 0, true, 1},
                      DeviceCase{"Vanishes", Reader::Vanishes, 0, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortOutput, EscEndsTheWaitForAStalledDeviceWithoutAMessage) {
  test::ScopedRecordingUi ui;
  const std::string path = test::MakeTempDir("port") + "/printer";
  FifoPrinter printer(path, Reader::Stalls);
  ASSERT_TRUE(printer.Ready());
  CPortOutput channel;
  channel.SetWaitStep(20 * 1000);  // only Esc can end this wait in time
  channel.SetPort(path.c_str());
  ASSERT_EQ(channel.OpenOutput(), 1);
  ui->escapes = 1;
  CProgressDlg progress;
  const std::string job = Job(64 * 1024);
  EXPECT_EQ(channel.WriteOutput(job.data(), static_cast<int>(job.size()), &progress), 0);
  EXPECT_EQ(progress.m_bAbort, 1);
  EXPECT_TRUE(ui->messages.empty());
  EXPECT_GT(ui->pumps, 0);
  channel.SetWaitStep(kTestWaitStepMs);  // the end-of-job byte gives up quickly
  channel.CloseOutput();
}

// A device error that is not a full buffer (here: no space) is retried with pauses, never in a
// busy loop; when it lasts as long as a stall the job ends with the message and the device's
// reason, unless the user pressed Esc first.
TEST(PortOutput, PersistentDeviceErrorEndsTheJobWithItsReason) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is missing";
  for (int escapes : {0, 1}) {
    SCOPED_TRACE(escapes ? "Esc pressed" : "no Esc");
    test::ScopedRecordingUi ui;
    ui->escapes = escapes;
    CPortOutput channel;
    channel.SetWaitStep(kTestWaitStepMs);
    channel.SetPort("/dev/full");
    ASSERT_EQ(channel.OpenOutput(), 1);
    CProgressDlg progress;
    const std::clock_t cpuBefore = std::clock();
    EXPECT_EQ(channel.WriteOutput("%!PS", 4, &progress), 0);
    EXPECT_EQ(progress.m_bAbort, 1);
    if (escapes) {
      EXPECT_TRUE(ui->messages.empty());
    } else {
      ASSERT_EQ(ui->messages.size(), 1u);
      EXPECT_NE(ui->messages[0].text.find("(No space left on device)"), std::string::npos) << ui->messages[0].text;
      EXPECT_EQ(channel.IsCancelled(), 1);
      // Five wait steps of 40 ms went by; a busy loop would have used them all on the CPU.
      EXPECT_LT(static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC, 0.1);
    }
    channel.CloseOutput();
  }
}

TEST(PortOutput, EmptyWriteSucceedsWithoutTouchingTheDevice) {
  CPortOutput channel;
  CProgressDlg progress;
  EXPECT_EQ(channel.WriteOutput("x", 0, &progress), 1);
  EXPECT_EQ(channel.WriteOutput("x", -1, &progress), 1);
}

TEST(PortOutput, OpenErrorNamesThePort) {
  test::ScopedRecordingUi ui;
  CPortOutput channel;
  const std::string path = test::MakeTempDir("port") + "/missing";
  EXPECT_EQ(channel.OpenDestination(path), 0);
  EXPECT_EQ(channel.IsOpen(), 0);
  EXPECT_EQ(channel.SelectedPort(), "") << "a one-off destination does not change the dialog's port";
  channel.ReportOpenError();
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "Could Not Attach to the Printer on " + path + ".");
  EXPECT_EQ(ui->messages[0].caption, "Error");
  EXPECT_EQ(ui->messages[0].icon, MessageIcon::Warning);
}

struct PortNameCase {
  const char* name;
  bool listed;
};

class PortOutputNames : public ::testing::TestWithParam<PortNameCase> {};

TEST_P(PortOutputNames, SerialAndFilePortsAreNeverListed) {
  CPortOutput channel;
  channel.SetPort(GetParam().name);
  const std::vector<std::string> ports = channel.Ports();
  const bool listed = std::find(ports.begin(), ports.end(), GetParam().name) != ports.end();
  EXPECT_EQ(listed, GetParam().listed);
  for (const std::string& port : ports) {
    EXPECT_NE(port.rfind("COM", 0), 0u) << port;
    EXPECT_EQ(port.find("/dev/ttyS"), std::string::npos) << port;
  }
}

INSTANTIATE_TEST_SUITE_P(Names, PortOutputNames,
                         ::testing::Values(PortNameCase{"/dev/lp7", true}, PortNameCase{"/dev/usb/lp3", true},
                                           PortNameCase{"/tmp/printer-fifo", true}, PortNameCase{"COM1:", false},
                                           PortNameCase{"FILE:", false}, PortNameCase{"/dev/ttyS0", false},
                                           PortNameCase{"/dev/ttyUSB0", false}, PortNameCase{"/dev/ttyACM1", false}),
                         [](const auto& info) {
                           std::string name;
                           for (char ch : std::string(info.param.name))
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

}  // namespace
}  // namespace vantor
