// The network channel against the real socket library and the printer simulator on loopback.
#include "output/SocketOutput.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "framework/Archive.h"
#include "output/ProgressDlg.h"
#include "output/SocketLibrary.h"
#include "tests/output/RecordingUi.h"
#include "tests/output/SocketTestSupport.h"
#include "tests/support/TestSupport.h"

namespace vantor {
namespace {

using test::ScopedRecordingUi;
using test::ScopedSocketLibrary;
using test::SimConfigFor;
using test::SimPrinter;

// A channel with one printer selected.
void SelectPrinter(CSocketOutput& channel, const std::string& address) {
  channel.SetPrinters({"Office"}, {address});
  channel.SetPort("Office");
  channel.SetAttemptInterval(100);
}

bool HasMessage(const test::UiRecord& record, const std::string& caption) {
  for (const auto& m : record.messages)
    if (m.caption == caption) return true;
  return false;
}

// Writes `bytes` in chunks the way the job flow does: a failed write is offered again (a few
// times at most) unless the abort flag is up, which ends the job.
struct SendResult {
  bool complete = false;
  int failures = 0;
};
SendResult SendInChunks(CSocketOutput& channel, CProgressDlg& progress, const std::string& bytes,
                        std::size_t chunk, int pauseMs = 0) {
  SendResult result;
  for (std::size_t at = 0; at < bytes.size();) {
    const int n = static_cast<int>(std::min(chunk, bytes.size() - at));
    if (channel.WriteOutput(bytes.data() + at, n, &progress)) {
      at += static_cast<std::size_t>(n);
      if (progress.IsAbort()) return result;  // the job flow stops before the next row
    } else if (progress.IsAbort() || ++result.failures > 3) {
      return result;
    }
    if (pauseMs) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  }
  result.complete = true;
  return result;
}

// --- Binding --------------------------------------------------------------------------------

TEST(SocketLibraryBinding, AvailabilityCheckLoadsAndUnloadsAgain) {
  ScopedSocketLibrary library;
  ASSERT_EQ(SocketLibraryUseCount(), 0);
  EXPECT_EQ(IsTCPAvailable(), 1);
  EXPECT_EQ(SocketLibraryUseCount(), 0);
  EXPECT_FALSE(IsSocketLibraryLoaded());
}

TEST(SocketLibraryBinding, ObjectsHoldTheLibraryUntilReleased) {
  ScopedSocketLibrary library;
  C_Socket* socket = MakeSocket(ostsock::kAfInet, ostsock::kSockStream, ostsock::kIpProtoTcp);
  C_HostEnt* host = MakeHostEnt("127.0.0.1", 0);
  ASSERT_NE(socket, nullptr);
  ASSERT_NE(host, nullptr);
  EXPECT_NE(host->Status(), 0);
  EXPECT_EQ(SocketLibraryUseCount(), 2);
  EXPECT_TRUE(IsSocketLibraryLoaded());
  ReleaseSocket(nullptr);
  ReleaseHostEnt(nullptr);
  EXPECT_EQ(SocketLibraryUseCount(), 2);
  ReleaseHostEnt(host);
  EXPECT_TRUE(IsSocketLibraryLoaded());
  ReleaseSocket(socket);
  EXPECT_EQ(SocketLibraryUseCount(), 0);
  EXPECT_FALSE(IsSocketLibraryLoaded());
}

TEST(SocketLibraryBinding, MissingLibraryHidesTheNetworkChannelQuietly) {
  ScopedRecordingUi ui;
  ScopedSocketLibrary library(test::MakeTempDir("no-ostsock"));
  EXPECT_EQ(IsTCPAvailable(), 0);
  EXPECT_EQ(MakeHostEnt("127.0.0.1", 0), nullptr);
  {
    CSocketOutput channel;
    EXPECT_FALSE(channel.HasSockets());
    EXPECT_EQ(channel.IsAvailable(), 0);
    SelectPrinter(channel, "127.0.0.1");
    EXPECT_EQ(channel.OpenOutput(), 0);
  }
  // A failed look-up keeps no use, so the library is looked for again next time.
  EXPECT_EQ(SocketLibraryUseCount(), 0);
  EXPECT_TRUE(ui->messages.empty());
}

// --- Ports, selection and record ------------------------------------------------------------

TEST(SocketOutputPorts, SelectionRules) {
  ScopedRecordingUi ui;
  ScopedSocketLibrary library;
  struct Case {
    const char* what;
    std::vector<std::string> names;
    const char* port;
    int accepted;
    int index;  // after the call; the channel starts with the first printer selected
  } cases[] = {
      {"a listed name", {"A", "B", "C"}, "B", 1, 1},
      {"names compare exactly", {"A", "B", "C"}, "b", 1, 2},
      {"an unknown name selects the last", {"A", "B", "C"}, "Z", 1, 2},
      {"the separator changes nothing", {"A", "B", "C"}, "---------------", 0, 0},
      {"the list entry changes nothing", {"A", "B", "C"}, "Add/Edit Printers", 0, 0},
      {"an empty list selects none", {}, "", 1, -1},
  };
  for (const Case& c : cases) {
    CSocketOutput channel;
    channel.SetPrinters(c.names, std::vector<std::string>(c.names.size(), "127.0.0.1"));
    if (!c.names.empty()) channel.SetPort(c.names[0].c_str());
    EXPECT_EQ(channel.SetPort(c.port), c.accepted) << c.what;
    EXPECT_EQ(channel.SelectedIndex(), c.index) << c.what;
    EXPECT_EQ(channel.IsAscii(), 0) << c.what;
  }
}

TEST(SocketOutputPorts, EmptyListOffersOnlyTheListEntriesAndCannotOpen) {
  ScopedRecordingUi ui;
  ScopedSocketLibrary library;
  CSocketOutput channel;
  EXPECT_EQ(channel.Ports(), (std::vector<std::string>{"---------------", "Add/Edit Printers"}));
  channel.SetPort("");
  EXPECT_EQ(channel.OpenOutput(), 0);
  channel.ReportOpenError();
  ASSERT_EQ(ui->messages.size(), 1u);
  // Not "Could Not Connect to .": there is no printer to name, and the user is told what to do.
  EXPECT_EQ(ui->messages[0].text, "No network printer is chosen.\nAdd one with \"Add/Edit Printers\" in the port list, "
                                  "then choose it.");
  EXPECT_EQ(ui->messages[0].caption, "Error");
}

TEST(SocketOutputRecord, IsThePrinterListInArchiveForm) {
  ScopedSocketLibrary library;
  CSocketOutput channel;
  channel.SetPrinters({"Office", "Lab"}, {"127.0.0.5", "printer.local"});
  channel.SetPort("Lab");
  Archive out;
  channel.Serialize(out);
  const std::string expected = std::string("\x02\x00", 2) + "\x06Office" + "\x03Lab" + std::string("\x02\x00", 2) +
                               "\x09" "127.0.0.5" + "\x0dprinter.local";
  EXPECT_EQ(out.Bytes(), expected);
  EXPECT_EQ(channel.SelectedIndex(), -1);  // the selection is not kept

  CSocketOutput loaded;
  Archive in(out.Bytes());
  loaded.Serialize(in);
  EXPECT_EQ(loaded.Names(), channel.Names());
  EXPECT_EQ(loaded.Addresses(), channel.Addresses());
  EXPECT_TRUE(in.AtEnd());
}

TEST(SocketOutputRecord, ArraysOfDifferentLengthsAreEvenedOut) {
  ScopedSocketLibrary library;
  Archive out;
  out.WriteStringArray({"A", "B"});
  out.WriteStringArray({"127.0.0.1"});
  CSocketOutput channel;
  Archive in(out.Bytes());
  channel.Serialize(in);
  EXPECT_EQ(channel.Addresses(), (std::vector<std::string>{"127.0.0.1", ""}));
}

// --- Jobs through the simulated printer -----------------------------------------------------

TEST(SocketOutputJob, SendsTheJobUnchanged) {
  ScopedRecordingUi ui;
  ScopedSocketLibrary library;
  SimPrinter printer("127.0.0.171", SimConfigFor("plain", 1));
  const std::string job = test::PatternBytes(300000);
  {
    CSocketOutput channel;
    SelectPrinter(channel, "127.0.0.171");
    CProgressDlg progress;
    ASSERT_EQ(channel.OpenOutput(), 1);
    EXPECT_EQ(channel.WriteOutput(job.data(), 0, &progress), 1);
    EXPECT_TRUE(SendInChunks(channel, progress, job, 4096).complete);
    EXPECT_EQ(progress.IsAbort(), 0);
    channel.CloseOutput();
    EXPECT_EQ(channel.IsOpen(), 0);
  }
  printer.WaitUntilStopped();
  ASSERT_EQ(printer.Sim().Jobs().size(), 1u);
  EXPECT_EQ(printer.JobBytes(0), job);
  EXPECT_TRUE(ui->messages.empty());
}

TEST(SocketOutputJob, WaitsForAPrinterThatRefusesForAWhile) {
  ScopedRecordingUi ui;
  ScopedSocketLibrary library;
  printersim::SimConfig config = SimConfigFor("refuse", 1);
  config.refuseSeconds = 2;  // busy: the job port opens two seconds after start
  SimPrinter printer("127.0.0.180", config);
  const std::string job = test::PatternBytes(5000);
  {
    CSocketOutput channel;
    SelectPrinter(channel, "127.0.0.180");
    CProgressDlg progress;
    ASSERT_EQ(channel.OpenOutput(), 1);
    EXPECT_GT(channel.LastAttempts(), 1);
    EXPECT_TRUE(SendInChunks(channel, progress, job, 1000).complete);
    channel.CloseOutput();
  }
  printer.WaitUntilStopped();
  ASSERT_EQ(printer.Sim().Jobs().size(), 1u);
  EXPECT_EQ(printer.JobBytes(0), job);
  EXPECT_TRUE(ui->messages.empty());
}

TEST(SocketOutputJob, PrinterFaultsStopTheJobWithAMessage) {
  ScopedSocketLibrary library;
  struct Case {
    const char* what;
    long long errorAfter;
    const char* reply;
    long long dropAfter;
    const char* caption;
    bool statusShown;  // the printer's text is in the progress dialog
  } cases[] = {
      {"status: PrinterError mid-job", 20000, "", -1, "Printer error", true},
      {"text on the job connection", -1, "%%[ Error: limitcheck ]%%", -1, "Printer error", true},
      {"the connection drops", -1, "", 20000, "Printer error", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    ScopedRecordingUi ui;
    const std::string address = "127.0.0." + std::to_string(190 + n++);
    printersim::SimConfig config = SimConfigFor("fault", 1);
    config.errorAfter = c.errorAfter;
    config.reply = c.reply;
    config.replyAfter = 10000;
    config.dropAfter = c.dropAfter;
    SimPrinter printer(address, config);
    const std::string job = test::PatternBytes(4000000);
    CSocketOutput channel;
    SelectPrinter(channel, address);
    CProgressDlg progress;
    ASSERT_EQ(channel.OpenOutput(), 1) << c.what;
    const SendResult sent = SendInChunks(channel, progress, job, 1024, 2);
    EXPECT_FALSE(sent.complete) << c.what;
    EXPECT_EQ(progress.IsAbort(), 1) << c.what;
    EXPECT_TRUE(HasMessage(*ui, c.caption)) << c.what;
    EXPECT_EQ(ui->messages.size(), 1u) << c.what;
    if (c.statusShown) {
      EXPECT_FALSE(progress.Controls().GetText(CProgressDlg::kStatusText).empty()) << c.what;
    }
    channel.CloseOutput();
  }
}

// Status texts count only when they come from the printer the channel connected to.
TEST(SocketOutputJob, StatusFromAnotherSenderIsIgnored) {
  ScopedRecordingUi ui;
  ScopedSocketLibrary library;
  SimPrinter printer("127.0.0.215", SimConfigFor("spoof", 1));
  const std::string job = test::PatternBytes(20000);
  CSocketOutput channel;
  SelectPrinter(channel, "127.0.0.215");
  CProgressDlg progress;
  ASSERT_EQ(channel.OpenOutput(), 1);
  ASSERT_NE(channel.StatusSocketPort(), 0);
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(test::SendDatagram("127.0.0.216", channel.StatusSocketAddress(), channel.StatusSocketPort(),
                                   "status: PrinterError"));
  EXPECT_TRUE(SendInChunks(channel, progress, job, 1000, 5).complete);
  EXPECT_EQ(progress.IsAbort(), 0);
  EXPECT_TRUE(ui->messages.empty());
  channel.CloseOutput();
}

// --- Cancelling -----------------------------------------------------------------------------

TEST(SocketOutputCancel, AbortWhileConnectingEndsTheWait) {
  ScopedSocketLibrary library;
  struct Case {
    const char* what;
    bool hostAbort;
  } cases[] = {{"the host's abort procedure", true}, {"Esc", false}};
  int n = 0;
  for (const Case& c : cases) {
    ScopedRecordingUi ui;
    const std::string address = "127.0.0." + std::to_string(200 + n++);
    printersim::SimConfig config = SimConfigFor("busy", 1);
    config.refuseSeconds = 50;  // switched off for the whole test
    SimPrinter printer(address, config);
    int checks = 0;
    if (c.hostAbort) CSocketOutput::SetHostAbortCheck([&] { return ++checks > 3; });
    else ui->escapes = 1;
    CSocketOutput channel;
    SelectPrinter(channel, address);
    channel.SetAttemptInterval(1000);
    EXPECT_EQ(channel.OpenOutput(), 0) << c.what;
    EXPECT_EQ(channel.IsCancelled(), 1) << c.what;
    EXPECT_LE(channel.LastAttempts(), 2) << c.what;
    CSocketOutput::SetHostAbortCheck(nullptr);
    EXPECT_TRUE(ui->messages.empty()) << c.what;
  }
}

// Nobody can press Esc: the wait for a printer that does not take the connection ends by
// itself, and the message says whether the printer refused (busy) or did not answer at all.
TEST(SocketOutputCancel, AnUnattendedWaitEndsByItselfAndSaysWhy) {
  ScopedSocketLibrary library;
  const struct {
    const char* what;
    const char* address;
    bool answers;  // false: connections are never answered (a full backlog drops them)
    const char* reason;
  } cases[] = {
      {"refusing printer", "127.0.0.140", true, "The printer is busy: it refuses the connection."},
      {"silent printer", "127.0.0.141", false, "The printer does not answer."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedRecordingUi ui;
    ui->unattendedWaitSeconds = 1;
    std::unique_ptr<SimPrinter> printer;
    int listener = -1, queued = -1;
    if (c.answers) {
      printersim::SimConfig config = SimConfigFor("refusing", 1);
      config.refuseSeconds = 50;
      printer = std::make_unique<SimPrinter>(c.address, config);
    } else {
      listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      int on = 1;
      setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
      sockaddr_in name{};
      name.sin_family = AF_INET;
      name.sin_port = htons(CSocketOutput::kDataPort);
      inet_pton(AF_INET, c.address, &name.sin_addr);
      ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&name), sizeof name), 0);
      ASSERT_EQ(listen(listener, 0), 0);
      queued = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      ASSERT_EQ(connect(queued, reinterpret_cast<sockaddr*>(&name), sizeof name), 0);  // fills the queue
    }
    CSocketOutput channel;
    SelectPrinter(channel, c.address);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(channel.OpenOutput(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(12)) << "the wait was not bounded";
    EXPECT_EQ(channel.IsCancelled(), 0);
    channel.ReportOpenError();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, std::string("Could Not Connect to Office.\n") + c.reason);
    if (queued >= 0) close(queued);
    if (listener >= 0) close(listener);
  }
}

// A printer that stops taking bytes: the write waits for the data socket's time-out, then the
// job flow may offer the same bytes again (Esc ends it); the bytes already sent are not sent
// twice.
TEST(SocketOutputCancel, StalledPrinterIsWaitedForAndNothingIsSentTwice) {
  ScopedRecordingUi ui;
  ScopedSocketLibrary library;
  test::StalledPrinter printer("127.0.0.210");
  ASSERT_TRUE(printer.Listening());
  const std::string job = test::PatternBytes(8 << 20);
  CSocketOutput channel;
  SelectPrinter(channel, "127.0.0.210");
  CProgressDlg progress;
  ASSERT_EQ(channel.OpenOutput(), 1);
  EXPECT_EQ(channel.WriteOutput(job.data(), static_cast<int>(job.size()), &progress), 0);
  EXPECT_EQ(progress.IsAbort(), 0);  // waiting may cure it: the job flow tries again
  printer.Drain();
  EXPECT_EQ(channel.WriteOutput(job.data(), static_cast<int>(job.size()), &progress), 1);
  channel.CloseOutput();
  EXPECT_EQ(printer.WaitForTotal(), static_cast<long long>(job.size()));
  EXPECT_TRUE(ui->messages.empty());
}

TEST(SocketOutputCancel, EscDuringAStalledWriteStopsTheJob) {
  ScopedRecordingUi ui;
  ScopedSocketLibrary library;
  test::StalledPrinter printer("127.0.0.211");
  ASSERT_TRUE(printer.Listening());
  const std::string job = test::PatternBytes(8 << 20);
  CSocketOutput channel;
  SelectPrinter(channel, "127.0.0.211");
  CProgressDlg progress;
  ASSERT_EQ(channel.OpenOutput(), 1);
  ui->escapes = 1;
  EXPECT_EQ(channel.WriteOutput(job.data(), static_cast<int>(job.size()), &progress), 0);
  EXPECT_EQ(progress.IsAbort(), 1);
  // A stopped job is discarded, as the job flow does: no waiting for the printer's answer.
  channel.Discard();
  channel.CloseOutput();
  printer.Drain();
}

// --- Closing --------------------------------------------------------------------------------

// The printer answers while the end of the job is still in the socket buffers, before it has
// read it. Closing with that answer unread would reset the connection and lose the job's end;
// the channel reads the answer and waits for the printer to finish reading and close. An
// answer holding a printer error fails the job.
TEST(SocketOutputClose, AnAnswerBeforeThePrinterReadsTheJobCostsNoByte) {
  ScopedSocketLibrary library;
  const struct {
    const char* address;
    const char* answer;
    int cancelled;
  } cases[] = {
      {"127.0.0.213", "%%[ status: idle ]%%\r\n", 0},
      {"127.0.0.214", "%%[ PrinterError: paper jam ]%%\r\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ScopedRecordingUi ui;
    test::StalledPrinter printer(c.address);
    ASSERT_TRUE(printer.Listening());
    CSocketOutput channel;
    SelectPrinter(channel, c.address);
    channel.SetCloseWait(5000);
    CProgressDlg progress;
    ASSERT_EQ(channel.OpenOutput(), 1);
    const std::string job = test::PatternBytes(12 * 1024);  // fits the socket buffers
    ASSERT_EQ(channel.WriteOutput(job.data(), static_cast<int>(job.size()), &progress), 1);
    ASSERT_TRUE(printer.Say(c.answer));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the answer has arrived
    std::thread reader([&printer] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      printer.Drain();
    });
    channel.CloseOutput();
    reader.join();
    EXPECT_EQ(printer.WaitForTotal(), static_cast<long long>(job.size()));
    // The printer's words as it sent them, line end aside.
    const std::string words(c.answer, std::strlen(c.answer) - 2);
    EXPECT_EQ(channel.ClosingReply().substr(0, words.size()), words);
    EXPECT_EQ(channel.IsCancelled(), c.cancelled);
    EXPECT_EQ(HasMessage(*ui, "Printer error"), c.cancelled == 1);
  }
}

}  // namespace
}  // namespace vantor
