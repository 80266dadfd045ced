// The spooler channel against a private CUPS scheduler whose raw queues print to a loopback
// TCP sink standing in for the printer.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <memory>

#include "output/PrinterOutput.h"
#include "output/ProgressDlg.h"
#include "tests/output/RecordingUi.h"
#include "tests/output/TcpSink.h"
#include "tests/support/PrivateCups.h"

namespace vantor {
namespace {

// The tests never write this byte themselves; they expect it after the last byte written, once the
// channel is closed.
constexpr char kEndOfJob = '\x04';

// The scheduler is shared by the whole suite, while the sink, UI recorder, channel and progress
// dialog are new for each test. Queues stay behind after a test, so each test adds names of its
// own and counts jobs per queue.
class PrinterOutputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { cups_ = new test::PrivateCups(); }
  static void TearDownTestSuite() {
    delete cups_;
    cups_ = nullptr;
  }

  void SetUp() override {
    // Without CUPS the test is skipped, but a scheduler that is installed and does not run is a
    // failure. Either way the test body is not entered.
    if (!cups_->Installed()) GTEST_SKIP() << cups_->Problem();
    ASSERT_TRUE(cups_->Running()) << cups_->Problem();
    sink_ = std::make_unique<test::TcpSink>("127.0.0.64");
    ASSERT_TRUE(sink_->Listening());
  }

  // A raw queue printing to this test's sink.
  std::string AddQueue(const std::string& name) {
    // A fatal ASSERT needs a void function, so a failure here is recorded and the test goes on
    // with the name.
    EXPECT_TRUE(cups_->AddRawQueue(name, sink_->Uri())) << cups_->Problem();
    return name;
  }

  bool Write(const std::string& bytes) {
    return channel_.WriteOutput(bytes.data(), static_cast<int>(bytes.size()), &progress_) != 0;
  }

  struct JobInfo {
    std::string title;
    std::string format;
  };
  // The scheduler's jobs on `queue` (CUPS_WHICHJOBS_ACTIVE: those not finished).
  static std::vector<JobInfo> Jobs(const std::string& queue, int which) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, which);
    std::vector<JobInfo> out;
    // The strings belong to the array that cupsFreeJobs releases, so they are copied first, with
    // null becoming an empty string.
    for (int i = 0; i < count; ++i) out.push_back({jobs[i].title ? jobs[i].title : "", jobs[i].format ? jobs[i].format : ""});
    cupsFreeJobs(count, jobs);
    return out;
  }

  static test::PrivateCups* cups_;
  std::unique_ptr<test::TcpSink> sink_;
  // Declared before the channel, so it is destroyed after it and still records whatever the
  // channel reports while going away.
  test::ScopedRecordingUi ui_;
  CPrinterOutput channel_;
  CProgressDlg progress_;
};

test::PrivateCups* PrinterOutputTest::cups_ = nullptr;

TEST_F(PrinterOutputTest, QueuesAreThePorts) {
  AddQueue("vantor_first");
  AddQueue("vantor_second");
  // Queues of earlier tests may be listed too, so the test looks for its two names instead of
  // comparing the whole list.
  const std::vector<std::string> ports = channel_.Ports();
  EXPECT_NE(std::find(ports.begin(), ports.end(), "vantor_first"), ports.end());
  EXPECT_NE(std::find(ports.begin(), ports.end(), "vantor_second"), ports.end());
}

TEST_F(PrinterOutputTest, JobIsOneRawDocumentEndingWithTheEndOfJobByte) {
  const std::string queue = AddQueue("vantor_job");
  channel_.SetPort(queue.c_str());
  ASSERT_EQ(channel_.OpenOutput(), 1) << cups_->ErrorLog();
  EXPECT_EQ(channel_.IsOpen(), 1);

  std::string image;
  // Since 7 is odd, the low byte of i * 7 runs through all 256 values, among them NUL, CR, LF and
  // the end-of-job byte itself. None of them may be altered or end the job early.
  for (int i = 0; i < 200000; ++i) image += static_cast<char>(i * 7);
  const std::vector<std::string> parts = {"%!PS-Adobe-3.0\r\n", "", image, "\n%%EndData\r\nshowpage\r\nend\r\n"};
  std::string job;
  for (const std::string& part : parts) {
    EXPECT_TRUE(Write(part));
    job += part;
  }

  // While the document is still being written the scheduler holds the job.
  const std::vector<JobInfo> held = Jobs(queue, CUPS_WHICHJOBS_ACTIVE);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].title, "My Document");
  EXPECT_NE(cups_->Run("lpstat -o " + queue).find(queue + "-"), std::string::npos);

  channel_.CloseOutput();
  EXPECT_EQ(channel_.IsOpen(), 0);
  ASSERT_TRUE(sink_->WaitForJobs(1)) << cups_->ErrorLog();
  const std::string received = sink_->Jobs()[0];
  EXPECT_EQ(received.size(), job.size() + 1);
  // Compared inside EXPECT_TRUE so that a mismatch does not print some 200,000 binary bytes.
  EXPECT_TRUE(received == job + kEndOfJob);
  // Finished jobs count here as well, so a channel that made a job out of each write would show up
  // as more than one.
  const std::vector<JobInfo> all = Jobs(queue, CUPS_WHICHJOBS_ALL);
  ASSERT_EQ(all.size(), 1u) << "one job, one document";
  EXPECT_EQ(all[0].format, "application/vnd.cups-raw");
  EXPECT_TRUE(ui_->messages.empty());
  EXPECT_EQ(progress_.m_bAbort, 0);
}

TEST_F(PrinterOutputTest, QueueDeletedDuringTheJobFailsTheNextWriteAndClosesTheChannel) {
  const std::string queue = AddQueue("vantor_vanishing");
  channel_.SetPort(queue.c_str());
  ASSERT_EQ(channel_.OpenOutput(), 1);
  EXPECT_TRUE(Write("%!PS-Adobe-3.0\r\n"));
  ASSERT_TRUE(cups_->DeleteQueue(queue));
  EXPECT_FALSE(Write("more of the job"));
  EXPECT_EQ(channel_.IsOpen(), 0);
  // A closed channel cannot take the row again, so the job is asked to stop, and the user is
  // told once.
  EXPECT_EQ(progress_.m_bAbort, 1);
  EXPECT_EQ(channel_.IsCancelled(), 1);
  EXPECT_EQ(ui_->messages.size(), 1u);
  EXPECT_FALSE(Write("and more"));
  EXPECT_EQ(ui_->messages.size(), 1u);
  // Closing a channel that the failed write has already closed, even twice, must change nothing.
  channel_.CloseOutput();
  channel_.CloseOutput();
  EXPECT_EQ(channel_.IsOpen(), 0);
}

TEST_F(PrinterOutputTest, ChannelDestroyedWhileOpenLeavesNoJobBehind) {
  const std::string queue = AddQueue("vantor_dropped");
  {
    // A local channel instead of the fixture's, so that its destructor runs at the end of this
    // block, before the checks, with no CloseOutput call.
    CPrinterOutput channel;
    channel.SetPort(queue.c_str());
    ASSERT_EQ(channel.OpenOutput(), 1);
    EXPECT_EQ(channel.WriteOutput("%!PS", 4, &progress_), 1);
  }
  EXPECT_TRUE(Jobs(queue, CUPS_WHICHJOBS_ACTIVE).empty());
  EXPECT_TRUE(sink_->Jobs().empty());
}

TEST_F(PrinterOutputTest, UnknownPrinterFailsToOpenAndTheMessageNamesIt) {
  EXPECT_EQ(channel_.OpenDestination("vantor_nosuch"), 0);
  EXPECT_EQ(channel_.IsOpen(), 0);
  // A failed open is not a cancelled one: the two are told apart by this flag.
  EXPECT_EQ(channel_.IsCancelled(), 0);
  channel_.ReportOpenError();
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_EQ(ui_->messages[0].text, "Could Not Connect to vantor_nosuch.");
  EXPECT_EQ(ui_->messages[0].caption, "Error");
  EXPECT_EQ(ui_->messages[0].icon, MessageIcon::Warning);
  channel_.CloseOutput();
}

TEST_F(PrinterOutputTest, EmptyWriteSucceedsOnAnOpenChannel) {
  const std::string queue = AddQueue("vantor_empty");
  channel_.SetPort(queue.c_str());
  ASSERT_EQ(channel_.OpenOutput(), 1);
  EXPECT_EQ(channel_.WriteOutput("", 0, &progress_), 1);
  channel_.CloseOutput();
  ASSERT_TRUE(sink_->WaitForJobs(1)) << cups_->ErrorLog();
  // The empty write adds nothing, so the whole job is the single byte added on closing.
  EXPECT_EQ(sink_->Jobs()[0], std::string(1, kEndOfJob));
}

}  // namespace
}  // namespace vantor
