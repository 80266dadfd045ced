// How a job ends on every channel when it does not simply complete: cancelled before the first
// row, in the middle of the image or after the last row (at the trailer), or failed in the
// middle. Each row checks the host's result, what the user was told, and what the file, the
// device, the spooler's queue or the printer holds afterwards: nothing lost, nothing
// half-printed, no failure reported as success. A complete job is the first row of each table.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "output/FileOutput.h"
#include "output/SocketOutput.h"
#include "tests/plugin/JobFixture.h"
#include "tests/printer-sim/SimTestSupport.h"
#include "tests/support/PrivateCups.h"

namespace vantor::test {
namespace {

namespace fs = std::filesystem;

enum class Ending { Completes, CancelAtProlog, CancelMidImage, CancelAtTrailer, FailsMidJob };

const char* NameOf(Ending e) {
  switch (e) {
    case Ending::Completes: return "completes";
    case Ending::CancelAtProlog: return "cancel at the prolog";
    case Ending::CancelMidImage: return "cancel mid-image";
    case Ending::CancelAtTrailer: return "cancel at the trailer";
    case Ending::FailsMidJob: return "fails mid-job";
  }
  return "";
}

constexpr Ending kEndings[] = {Ending::Completes, Ending::CancelAtProlog, Ending::CancelMidImage,
                               Ending::CancelAtTrailer, Ending::FailsMidJob};
constexpr int kWidth = 40, kHeight = 30;

bool IsCancel(Ending e) {
  return e == Ending::CancelAtProlog || e == Ending::CancelMidImage || e == Ending::CancelAtTrailer;
}

// Sets the host up to cancel at the ending's point.
void PlanCancel(JobHost& host, Ending e) {
  if (e == Ending::CancelAtProlog) host.abortAfterRows = 1;  // before the first row is sent
  if (e == Ending::CancelMidImage) host.abortAfterRows = kHeight / 2;
  if (e == Ending::CancelAtTrailer) host.abortAtFinish = true;
}

// The job's outcome as the host sees it: the first call from Start on that did not return 0.
int16_t Outcome(const JobHost& host) {
  for (std::size_t i = 1; i < host.calls.size(); ++i)
    if (host.calls[i].result != 0) return host.calls[i].result;
  return 0;
}

bool HasTrailer(const std::string& job) { return job.find("%%EndData") != std::string::npos; }

// A printer device for the port channel (and a pipe for the file channel): a FIFO whose reader
// takes everything until the writer closes, or leaves after `leaveAfter` bytes.
class FifoReader {
 public:
  FifoReader(const std::string& path, long leaveAfter = -1) {
    ::mkfifo(path.c_str(), 0600);
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    thread_ = std::thread([this, leaveAfter] {
      char buffer[65536];
      for (int idle = 0; idle < 100 && !stop_;) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
          ++idle;
          continue;
        }
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n == 0 && !received_.empty()) break;  // the writer closed
        if (n <= 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          continue;
        }
        received_.append(buffer, static_cast<std::size_t>(n));
        idle = 0;
        if (leaveAfter >= 0 && static_cast<long>(received_.size()) >= leaveAfter) break;
      }
      ::close(fd_);
    });
  }
  ~FifoReader() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::string Received() {
    if (thread_.joinable()) thread_.join();
    return received_;
  }

 private:
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::string received_;
  std::thread thread_;
};

class JobEndings : public JobFixture {
 protected:
  bool AnyMessageHas(const std::string& text) const {
    for (const auto& m : scripted->Messages())
      if (m.text.find(text) != std::string::npos) return true;
    return false;
  }
  // A failure mid-job needs a job far larger than the pipe and socket buffers, so that the
  // fault always comes while the job is still being sent, however the processes are scheduled.
  const MemoryImage& ImageFor(Ending e) const { return e == Ending::FailsMidJob ? large : image; }
  MemoryImage image = PatternImage(kModeGrayscale, kWidth, kHeight);
  MemoryImage large = PatternImage(kModeGrayscale, 2000, 1500);
};

TEST_F(JobEndings, FileChannel) {
  const std::string path = outDir + "/job.ps";
  for (Ending e : kEndings) {
    SCOPED_TRACE(NameOf(e));
    WriteFileOrDie(path, "the previous job");
    const std::string fifo = outDir + "/pipe";
    std::unique_ptr<FifoReader> reader;
    if (e == Ending::FailsMidJob) reader = std::make_unique<FifoReader>(fifo, 1000);  // leaves mid-job
    AnswerSaveDialog(e == Ending::FailsMidJob ? fifo : path);
    JobHost host(ENTRYPOINT, ImageFor(e), false);
    PlanCancel(host, e);
    host.Run();
    const std::string held = ReadFileOrEmpty(path);
    if (e == Ending::Completes) {
      EXPECT_EQ(Outcome(host), 0);
      EXPECT_TRUE(HasTrailer(held));
    } else {
      EXPECT_EQ(Outcome(host), kResultCancelled);
      EXPECT_EQ(held, "the previous job");
    }
    EXPECT_EQ(AnyMessageHas("the reader went away"), e == Ending::FailsMidJob);
    for (const auto& entry : fs::directory_iterator(outDir))
      EXPECT_EQ(entry.path().filename().string().rfind(".vantorprint-", 0), std::string::npos) << "a leftover";
    reader.reset();
    fs::remove(fifo);
  }
}

TEST_F(JobEndings, LocalPort) {
  for (Ending e : kEndings) {
    SCOPED_TRACE(NameOf(e));
    const std::string device = outDir + "/lp0";
    FifoReader printer(device, e == Ending::FailsMidJob ? 3000 : -1);  // unplugged mid-job
    app->choice.channel = "Local Port";
    app->choice.port = device;
    scripted->SetScript("");
    JobHost host(ENTRYPOINT, ImageFor(e), false);
    PlanCancel(host, e);
    host.Run();
    const std::string received = printer.Received();
    ASSERT_FALSE(received.empty());
    if (e == Ending::Completes) {
      EXPECT_EQ(Outcome(host), 0);
      EXPECT_TRUE(HasTrailer(received));
    } else {
      EXPECT_EQ(Outcome(host), kResultCancelled);
      EXPECT_FALSE(HasTrailer(received)) << "a cancelled job is not finished";
    }
    // Every job the device saw ends as the printer needs it: with the end-of-job byte.
    if (e != Ending::FailsMidJob) {
      EXPECT_EQ(received.back(), '\x04');
    }
    EXPECT_EQ(AnyMessageHas("There is a problem with the selected printer"), e == Ending::FailsMidJob);
    fs::remove(device);
  }
}

TEST_F(JobEndings, Spooler) {
  PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << cups.Problem();
  const std::string queue = "vantor-endings";
  for (Ending e : kEndings) {
    SCOPED_TRACE(NameOf(e));
    // A stopped queue keeps what it was given, so the test sees what would print.
    ASSERT_TRUE(cups.AddRawQueue(queue, "socket://127.0.0.9:9")) << cups.Problem();
    cups.Run("cupsdisable " + queue);
    app->choice.channel = "Printer Driver";
    app->choice.port = queue;
    scripted->SetScript("");
    JobHost host(ENTRYPOINT, ImageFor(e), false);
    PlanCancel(host, e);
    if (e == Ending::FailsMidJob)
      host.onServe = [&](int rows) {
        if (rows == kHeight / 2) cups.DeleteQueue(queue);  // the queue goes away mid-job
      };
    host.Run();
    const std::string waiting = cups.Run("lpstat -W not-completed -o " + queue);
    if (e == Ending::Completes) {
      EXPECT_EQ(Outcome(host), 0);
      EXPECT_NE(waiting.find(queue + "-"), std::string::npos) << "the job waits to print";
    } else {
      EXPECT_EQ(Outcome(host), kResultCancelled);
      EXPECT_EQ(waiting.find(queue + "-"), std::string::npos) << "nothing of it may print: " << waiting;
    }
    EXPECT_EQ(AnyMessageHas("There is a problem with the selected printer"), e == Ending::FailsMidJob);
    cups.DeleteQueue(queue);
  }
}

// The scheduler goes away in the middle of the job: the job fails with the message, and the
// host process survives the writes to the dead connection.
TEST_F(JobEndings, SpoolerStoppedMidJob) {
  PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << cups.Problem();
  const std::string queue = "vantor-stopping";
  ASSERT_TRUE(cups.AddRawQueue(queue, "socket://127.0.0.9:9")) << cups.Problem();
  cups.Run("cupsdisable " + queue);
  app->choice.channel = "Printer Driver";
  app->choice.port = queue;
  scripted->SetScript("");
  const MemoryImage large = PatternImage(kModeGrayscale, 400, 300);  // outgrows the socket buffers
  JobHost host(ENTRYPOINT, large, false);
  host.onServe = [&](int rows) {
    if (rows == 20) cups.KillScheduler();
  };
  host.Run();
  EXPECT_EQ(Outcome(host), kResultCancelled);
  EXPECT_TRUE(AnyMessageHas("There is a problem with the selected printer"));
}

TEST_F(JobEndings, NetworkPrinter) {
  const std::string address = "127.0.0.130";
  for (Ending e : kEndings) {
    SCOPED_TRACE(NameOf(e));
    printersim::SimConfig config = TestConfig("endings", 1);
    config.jobPort = 9100;
    config.statusPort = 9101;
    if (e == Ending::FailsMidJob) config.errorAfter = 2000;
    RunningSim printer(config, address);
    app->choice.channel = "TCP/IP";
    app->choice.port = "Office";
    app->choice.prepareChannel = [&](CBaseOutput& channel) {
      static_cast<CSocketOutput&>(channel).SetPrinters({"Office"}, {address});
    };
    scripted->SetScript("");
    JobHost host(ENTRYPOINT, ImageFor(e), false);
    PlanCancel(host, e);
    host.Run();
    printer.WaitUntilStopped();
    ASSERT_EQ(printer.Sim().Jobs().size(), 1u);
    const std::string received = ReadFileOrEmpty(printer.Sim().Jobs()[0].path);
    if (e == Ending::Completes) {
      EXPECT_EQ(Outcome(host), 0);
      EXPECT_TRUE(HasTrailer(received));
    } else {
      EXPECT_EQ(Outcome(host), kResultCancelled);
    }
    if (IsCancel(e)) {
      EXPECT_FALSE(HasTrailer(received)) << "a cancelled job is not finished";
    }
    EXPECT_EQ(AnyMessageHas("There is a problem with the printer"), e == Ending::FailsMidJob);
  }
}

// A channel that refuses every third write once, as a printer that is busy for a moment does
// (without asking the job to stop).
class HesitatingFileOutput : public CFileOutput {
 public:
  int WriteOutput(const void* data, int length, CProgressDlg* progress) override {
    if (++writes_ % 3 == 0 && !refusedLast_) {
      refusedLast_ = true;
      --writes_;
      return 0;
    }
    refusedLast_ = false;
    return CFileOutput::WriteOutput(data, length, progress);
  }

 private:
  int writes_ = 0;
  bool refusedLast_ = false;
};

// A row is encoded once: a refused row is offered again as the same bytes, so the ASCII85
// carry and the packing never run ahead of what the printer received. The job equals one that
// was never refused.
TEST_F(JobEndings, ARefusedRowIsOfferedAgainAsTheSameBytes) {
  const MemoryImage rgb = PatternImage(kModeRGB, 23, 17);
  app->choice.port = "ASCII base-85 ";
  app->choice.compress = true;
  AnswerSaveDialog(outDir + "/plain.ps");
  JobHost plain(ENTRYPOINT, rgb, false);
  plain.Run();
  ASSERT_EQ(Outcome(plain), 0);

  HesitatingFileOutput hesitating;
  app->choice.channelInstead = &hesitating;
  AnswerSaveDialog(outDir + "/hesitant.ps");
  JobHost host(ENTRYPOINT, rgb, false);
  host.Run();
  EXPECT_EQ(Outcome(host), 0);
  EXPECT_GT(host.requestedRows.size(), plain.requestedRows.size()) << "some rows were asked for twice";
  const std::string expected = ReadFileOrEmpty(outDir + "/plain.ps");
  ASSERT_TRUE(HasTrailer(expected));
  const std::string got = ReadFileOrEmpty(outDir + "/hesitant.ps");
  EXPECT_TRUE(got == expected) << got.size() << " bytes, expected " << expected.size();
}

// The dialog's preview asks the host for rows too: however Start ends early, the request it
// leaves is empty, so the host cannot take a job that never started for a printed one.
TEST_F(JobEndings, EveryEarlyEndOfStartLeavesAnEmptyRequest) {
  const struct {
    const char* name;
    int dialogResult;
    std::string savePath;
  } cases[] = {
      {"dialog cancelled", IDCANCEL, outDir + "/never.ps"},
      {"save dialog cancelled", IDOK, ""},
      {"file cannot be created", IDOK, outDir + "/no-such-folder/job.ps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app->choice.dialogResult = c.dialogResult;
    app->choice.previewAsksForRows = true;
    if (c.savePath.empty()) scripted->SetScript("");
    else AnswerSaveDialog(c.savePath);
    JobHost host(ENTRYPOINT, image, false);
    host.Run();
    EXPECT_EQ(host.continueCalls, 0);
    const VRect16& r = host.record.theRect;
    EXPECT_TRUE(r.right <= r.left || r.bottom <= r.top);
  }
}

}  // namespace
}  // namespace vantor::test
