// `vantorprint print -c TCP/IP` to a network printer added with `vantorprint printers add`: the
// simulated printer on its own loopback address (job port 9100, status port 9101) receives the
// job the file channel writes in binary form, and prints the source pixels. A printer that
// reports an error during the job, or drops the connection, ends the run with a message and
// status 1, without hanging.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <chrono>
#include <string>

#include "host/ExitStatus.h"
#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/printer-sim/SimTestSupport.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

using test::Pattern;

constexpr const char* kModel = "Vantor Delma";
constexpr int kModelDpi = 300;
constexpr int kWidth = 40, kHeight = 24;

class EndToEndNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vantor::test::MakeTempDir("e2e-network");
    config_ = dir_ + "/config";
    image_ = dir_ + "/photo.tif";
    test::TiffSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.samples = 3;
    spec.photometric = PHOTOMETRIC_RGB;
    spec.xResolution = spec.yResolution = kModelDpi;
    test::WriteTiff(image_, spec);
  }

  // The simulator on `address` with the printer's own ports, stopping after one job.
  static printersim::SimConfig PrinterConfig(const char* hint) {
    printersim::SimConfig config = vantor::test::TestConfig(hint, 1);
    config.jobPort = 9100;
    config.statusPort = 9101;
    return config;
  }

  ProgramRun AddPrinter(const std::string& name, const std::string& address) {
    return RunVantorprint({"printers", "add", name, address}, config_);
  }
  ProgramRun PrintTo(const std::string& name) { return PrintTo(name, image_); }
  ProgramRun PrintTo(const std::string& name, const std::string& image) {
    return RunVantorprint({"print", image, "-m", kModel, "-c", "TCP/IP", "-p", name}, config_);
  }

  std::string dir_, config_, image_;
};

TEST_F(EndToEndNetwork, PrinterReceivesTheFileChannelsBinaryJobAndPrintsTheSource) {
  const std::string address = "127.0.0.41";
  vantor::test::RunningSim printer(PrinterConfig("network"), address);
  const ProgramRun added = AddPrinter("Studio", address);
  ASSERT_EQ(added.status, 0) << added.err;
  const ProgramRun sent = PrintTo("Studio");
  ASSERT_EQ(sent.status, kExitPrinted) << sent.err;
  printer.WaitUntilStopped();
  ASSERT_EQ(printer.Sim().Jobs().size(), 1u);
  const std::string received = vantor::test::ReadFileOrEmpty(printer.Sim().Jobs()[0].path);

  const std::string file = dir_ + "/job.ps";
  const ProgramRun written = RunVantorprint(
      {"print", image_, "-m", kModel, "-c", "PostScript File", "-p", "Binary", "--output", file}, config_);
  ASSERT_EQ(written.status, kExitPrinted) << written.err;
  const std::string job = vantor::test::ReadFileOrEmpty(file);
  EXPECT_TRUE(WithoutDate(received) == WithoutDate(job))
      << "received " << received.size() << " bytes, the file job has " << job.size();

  const vantor::test::GsResult printed =
      vantor::test::RenderWithGhostscript(received, kModelDpi, vantor::test::GsColor::Rgb);
  ASSERT_TRUE(printed.ok) << printed.log;
  const auto source = [](int x, int y, uint8_t* out) {
    for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(Pattern(x, y, c, 256));
  };
  EXPECT_EQ(CompareImageOnPage(printed.pages[0], kWidth, kHeight, source), "");
}

struct FaultCase {
  const char* name;
  const char* address;
  long long errorAfter;  // the printer reports "status: PrinterError" after this many bytes
  long long dropAfter;   // the printer drops the connection after this many bytes
  const char* message;   // part of what the user is told
  bool emptyDatagrams = false;  // an empty datagram comes before every status answer
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class EndToEndNetworkFault : public EndToEndNetwork, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EndToEndNetworkFault, FailsWithAMessage) {
  const FaultCase& c = GetParam();
  printersim::SimConfig config = PrinterConfig(c.name);
  config.errorAfter = c.errorAfter;
  config.dropAfter = c.dropAfter;
  config.emptyDatagrams = c.emptyDatagrams;
  vantor::test::RunningSim printer(config, c.address);
  ASSERT_EQ(AddPrinter("Faulty", c.address).status, 0);
  // A job far larger than the socket buffers, so the fault always comes while the job is still
  // being sent, however the two processes are scheduled.
  const std::string large = dir_ + "/large.tif";
  test::TiffSpec spec;
  spec.width = 400;
  spec.height = 2000;
  spec.samples = 3;
  spec.photometric = PHOTOMETRIC_RGB;
  spec.xResolution = spec.yResolution = kModelDpi;
  test::WriteTiff(large, spec);
  const ProgramRun run = PrintTo("Faulty", large);
  EXPECT_EQ(run.status, kExitFailed) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

const FaultCase kFaults[] = {
    {"PrinterErrorMidJob", "127.0.0.42", 4000, -1, "There is a problem with the printer"},
    {"ConnectionDropped", "127.0.0.43", -1, 4000, "The connection to the printer was lost"},
    // An empty datagram at the head of the queue must not hide the error behind it.
    {"PrinterErrorBehindEmptyDatagrams", "127.0.0.120", 4000, -1, "There is a problem with the printer", true},
};

INSTANTIATE_TEST_SUITE_P(Faults, EndToEndNetworkFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// What the printer says when the job's data has ended: the job is delivered whole (a reset at
// the close would cost its end), an idle answer is a success and an error answer a failure.
struct ReplyCase {
  const char* name;
  const char* address;
  int holdMs;             // the printer reads nothing for this long, then answers ...
  const char* reply;      // ... with this text on the job connection
  const char* endReply;   // said once the job's data has ended
  int status;
  const char* message;    // part of what the user is told; empty: nothing is required
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

class EndToEndNetworkReply : public EndToEndNetwork, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(EndToEndNetworkReply, TheWholeJobArrivesAndTheAnswerCounts) {
  const ReplyCase& c = GetParam();
  printersim::SimConfig config = PrinterConfig(c.name);
  config.holdMs = c.holdMs;
  config.reply = c.reply;
  config.endReply = c.endReply;
  vantor::test::RunningSim printer(config, c.address);
  ASSERT_EQ(AddPrinter("Answering", c.address).status, 0);
  const ProgramRun run = PrintTo("Answering");
  EXPECT_EQ(run.status, c.status) << run.err;
  if (*c.message) {
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  printer.WaitUntilStopped();
  ASSERT_EQ(printer.Sim().Jobs().size(), 1u);
  const std::string received = vantor::test::ReadFileOrEmpty(printer.Sim().Jobs()[0].path);

  const std::string file = dir_ + "/job.ps";
  ASSERT_EQ(RunVantorprint({"print", image_, "-m", kModel, "-c", "PostScript File", "-p", "Binary", "--output", file},
                           config_)
                .status,
            kExitPrinted);
  EXPECT_EQ(received.size(), vantor::test::ReadFileOrEmpty(file).size()) << "every byte of the job arrived";
}

const ReplyCase kReplies[] = {
    // The job sits in the socket buffers when the answer comes: closing at once would reset it.
    {"IdleAnswerBeforeThePrinterReadsTheJob", "127.0.0.121", 300, "%%[ status: idle ]%%\r\n", "", kExitPrinted, ""},
    {"IdleAnswerAtTheEnd", "127.0.0.122", 0, "", "%%[ status: idle ]%%\r\n", kExitPrinted, ""},
    {"ErrorAnswerAtTheEnd", "127.0.0.123", 0, "", "%%[ PrinterError: out of paper ]%%\r\n", kExitFailed,
     "There is a problem with the printer"},
};

INSTANTIATE_TEST_SUITE_P(Replies, EndToEndNetworkReply, ::testing::ValuesIn(kReplies),
                         [](const auto& info) { return std::string(info.param.name); });

// A printer that refuses every connection: headless, the wait ends by itself after
// --connect-timeout with a message that says the printer is busy, and nothing of the socket
// library's diagnostics reaches standard output (a job may be going there).
TEST_F(EndToEndNetwork, AHeadlessConnectGivesUpAfterItsTimeOut) {
  const std::string address = "127.0.0.124";
  printersim::SimConfig config = PrinterConfig("refusing");
  config.refuseSeconds = 60;
  vantor::test::RunningSim printer(config, address);
  ASSERT_EQ(AddPrinter("Busy", address).status, 0);
  const auto start = std::chrono::steady_clock::now();
  const ProgramRun run =
      RunVantorprint({"print", image_, "-m", kModel, "-c", "TCP/IP", "-p", "Busy", "--connect-timeout", "2"}, config_);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(run.status, kExitFailed) << run.err;
  EXPECT_NE(run.err.find("Could Not Connect to Busy."), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("busy"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_LT(took, std::chrono::seconds(10)) << "the wait was not bounded";
  printer.Stop();
  EXPECT_TRUE(printer.Sim().Jobs().empty());
}

}  // namespace
}  // namespace vantor::host::e2e
