// Reading: time-outs, end of stream, line reading and datagrams.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstring>
#include <vector>

#include "tests/socketlib/SocketTestSupport.h"

namespace vantor::test {
namespace {

constexpr const char* kAddress = "127.0.0.22";

struct TimeOutCase {
  const char* label;
  int exceptions;
};

class ReadTimeOutTest : public testing::TestWithParam<TimeOutCase> {};

// A peer that sends nothing: the read gives up after its polls, by exception or by result.
TEST_P(ReadTimeOutTest, GivesUpAfterItsPolls) {
  ConnectedPair pair = ConnectToPeer(kAddress);
  ASSERT_GE(pair.peer.Get(), 0);
  pair.client->SetTimeOut(2);
  pair.client->Exceptions(GetParam().exceptions);
  char buffer[16];
  if (GetParam().exceptions) {
    try {
      pair.client->Read(buffer, 15);
      FAIL() << "no exception";
    } catch (const C_Exception& e) {
      EXPECT_EQ(e.Fatal(), 0);
      EXPECT_EQ(e.Error(), static_cast<unsigned long>(ostsock::kETimedOut));
    }
  } else {
    EXPECT_EQ(pair.client->Read(buffer, 15), -1);
  }
  EXPECT_EQ(pair.client->Error(), ostsock::kETimedOut);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadTimeOutTest,
                         testing::Values(TimeOutCase{"Throws", 1}, TimeOutCase{"Returns", 0}),
                         [](const auto& info) { return info.param.label; });

TEST(ReadTest, ReturnsWhatCameWithANulAfterItAndZeroAtEndOfStream) {
  ConnectedPair pair = ConnectToPeer(kAddress);
  ASSERT_TRUE(SendAll(pair.peer.Get(), "hello"));
  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  ASSERT_EQ(pair.client->Read(buffer, 5), 5);
  EXPECT_STREQ(buffer, "hello");
  pair.peer.Reset();
  EXPECT_EQ(pair.client->Read(buffer, 15), 0);
}

TEST(ReadTest, ReadyToReadTellsWhetherBytesAreWaiting) {
  ConnectedPair pair = ConnectToPeer(kAddress);
  EXPECT_EQ(pair.client->ReadyToRead(), 0);
  ASSERT_TRUE(SendAll(pair.peer.Get(), "x"));
  ASSERT_TRUE(WaitUntilReadable(static_cast<int>(*pair.client)));
  EXPECT_NE(pair.client->ReadyToRead(), 0);
  // The peer's end is something to read too: Read reports it as 0.
  char buffer[4];
  ASSERT_EQ(pair.client->Read(buffer, 1), 1);
  pair.peer.Reset();
  ASSERT_TRUE(WaitUntilReadable(static_cast<int>(*pair.client)));
  EXPECT_NE(pair.client->ReadyToRead(), 0);
  EXPECT_EQ(pair.client->Read(buffer, 1), 0);
}

// The end of a job: the peer reads the data to its end while the answer it sends afterwards
// still reaches the client.
TEST(ReadTest, ShutdownSendEndsTheDataAndKeepsTheAnswers) {
  ConnectedPair pair = ConnectToPeer(kAddress);
  ASSERT_EQ(pair.client->Write("job"), 3);
  ASSERT_EQ(pair.client->ShutdownSend(), 1);
  char got[8] = {};
  ASSERT_EQ(::recv(pair.peer.Get(), got, sizeof got, MSG_WAITALL), 3) << "the data, then its end";
  EXPECT_STREQ(got, "job");
  ASSERT_TRUE(SendAll(pair.peer.Get(), "idle"));
  pair.peer.Reset();
  char answer[16];
  pair.client->SetTimeOut(20);
  ASSERT_EQ(pair.client->Read(answer, 15), 4);
  EXPECT_STREQ(answer, "idle");
  EXPECT_EQ(pair.client->Read(answer, 15), 0);
  pair.client->Exceptions(0);
  EXPECT_EQ(pair.client->Write("more"), -1) << "nothing more is sent after the end";
}

struct LineCase {
  const char* label;
  std::string stream;
  int length;
  std::vector<std::string> lines;  // each as stored: characters, "\n" and the NUL
};

class ReadLineTest : public testing::TestWithParam<LineCase> {};

// Every line of the stream, then -1 once the peer has closed.
TEST_P(ReadLineTest, SplitsTheStreamIntoLines) {
  const LineCase& c = GetParam();
  ConnectedPair pair = ConnectToPeer(kAddress);
  pair.client->SetTimeOut(20);
  ASSERT_TRUE(SendAll(pair.peer.Get(), c.stream));
  pair.peer.Reset();
  for (const std::string& line : c.lines) {
    std::vector<char> buffer(static_cast<size_t>(c.length), 'x');
    int count = pair.client->ReadLine(buffer.data(), c.length);
    ASSERT_EQ(count, static_cast<int>(line.size())) << line;
    EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(count)), line);
    EXPECT_EQ(buffer.back(), '\0');
  }
  char rest[8];
  EXPECT_EQ(pair.client->ReadLine(rest, sizeof rest), -1);
}

using namespace std::string_literals;
INSTANTIATE_TEST_SUITE_P(
    Streams, ReadLineTest,
    testing::Values(
        LineCase{"CrLfAndLf", "AB\r\nCD\n", 16, {"AB\n\0"s, "CD\n\0"s}},
        LineCase{"LoneCr", "AB\rCD\r\n", 16, {"AB\n\0"s, "CD\n\0"s}},
        LineCase{"EmptyLines", "A\n\n\r\nB\n", 16, {"A\n\0"s, "\n\0"s, "\n\0"s, "B\n\0"s}},
        LineCase{"NulEndsALine", "AB\0CD\n"s, 16, {"AB\0"s, "CD\n\0"s}},
        LineCase{"CutAtTheBuffer", "ABCDEFGH\n", 5, {"ABCD"s, "EFGH"s, "\n\0"s}},
        LineCase{"ExactFit", "ABC\n", 5, {"ABC\n\0"s}},
        // A stream longer than the read-ahead buffer is carried over between refills.
        LineCase{"LongerThanTheBuffer", std::string(3000, 'z') + "\nQ\n", 4000,
                 {std::string(3000, 'z') + "\n\0"s, "Q\n\0"s}}),
    [](const auto& info) { return info.param.label; });

// A line ended by CR is returned at once; the LF that may follow later is not part of the
// next line.
TEST(ReadLineSplitTest, CrLineEndDoesNotWaitForTheLf) {
  ConnectedPair pair = ConnectToPeer(kAddress);
  pair.client->SetTimeOut(2);  // a wait for more input would throw
  char buffer[16];
  ASSERT_TRUE(SendAll(pair.peer.Get(), "AB\r"));
  ASSERT_EQ(pair.client->ReadLine(buffer, 16), 4);
  EXPECT_STREQ(buffer, "AB\n");
  ASSERT_TRUE(SendAll(pair.peer.Get(), "\nCD\n"));
  ASSERT_EQ(pair.client->ReadLine(buffer, 16), 4);
  EXPECT_STREQ(buffer, "CD\n");
}

// The status exchange of a network printer: a one-blank datagram out, a status text back.
TEST(DatagramTest, ConnectFixesThePeerForWriteAndRead) {
  UdpPeer printer(kAddress);
  SocketPtr status = MakeUdpSocket();
  ASSERT_NE(status, nullptr);
  status->SetTimeOut(50);
  ASSERT_EQ(status->Connect(kAddress, printer.Port()), 1);
  EXPECT_EQ(status->ReadyToRead(), 0);
  ASSERT_EQ(status->Write(" "), 1);
  bool received = false;
  EXPECT_EQ(printer.ReceiveAndAnswer("status: Idle", &received), " ");
  ASSERT_TRUE(received);
  ASSERT_TRUE(WaitUntilReadable(static_cast<int>(*status)));
  EXPECT_NE(status->ReadyToRead(), 0);
  char text[256];
  ASSERT_EQ(status->Read(text, 255), 12);
  EXPECT_STREQ(text, "status: Idle");
}

// An empty datagram holds no bytes, yet it is waiting: read it, or it hides every datagram
// queued behind it (a printer error among them).
TEST(DatagramTest, AnEmptyDatagramIsWaitingAndHidesNothingBehindIt) {
  UdpPeer printer(kAddress);
  SocketPtr status = MakeUdpSocket();
  ASSERT_NE(status, nullptr);
  status->SetTimeOut(50);
  ASSERT_EQ(status->Connect(kAddress, printer.Port()), 1);
  const int port = status->MyPort(0) * 256 + status->MyPort(1);
  const std::string own = std::to_string(status->MyAddress(0)) + "." + std::to_string(status->MyAddress(1)) + "." +
                          std::to_string(status->MyAddress(2)) + "." + std::to_string(status->MyAddress(3));
  printer.SendTo(own, port, "");
  printer.SendTo(own, port, "status: PrinterError");
  ASSERT_TRUE(WaitUntilReadable(static_cast<int>(*status)));
  char text[256];
  EXPECT_NE(status->ReadyToRead(), 0);
  EXPECT_EQ(status->Read(text, 255), 0);
  EXPECT_NE(status->ReadyToRead(), 0);
  EXPECT_EQ(status->Read(text, 255), 20);
  EXPECT_STREQ(text, "status: PrinterError");
  EXPECT_EQ(status->ReadyToRead(), 0);
}

}  // namespace
}  // namespace vantor::test
