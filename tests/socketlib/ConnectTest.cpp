// Connecting: refused and accepted connections, blocking and non-blocking, name and service
// resolution, and what a failed attempt leaves behind.
#include <gtest/gtest.h>

#include "tests/socketlib/SocketTestSupport.h"

namespace vantor::test {
namespace {

constexpr const char* kAddress = "127.0.0.21";

enum class Target { Listening, Refusing, Unresolvable, EchoService, UnknownService };

struct ConnectCase {
  const char* label;
  Target target;
  bool nonBlocking;
  int result;
  int error;
  bool leavesSocketOpen;
  const char* printed;  // what the attempt prints to standard error (never standard output)
};

class ConnectTest : public testing::TestWithParam<ConnectCase> {};

TEST_P(ConnectTest, ReportsTheOutcome) {
  const ConnectCase& c = GetParam();
  TcpPeerPort listening(kAddress, true);
  TcpPeerPort refusing(kAddress, false);
  SocketPtr socket = MakeTcpSocket();
  ASSERT_NE(socket, nullptr);
  ASSERT_GE(static_cast<int>(*socket), 0);
  if (c.nonBlocking) {
    ASSERT_EQ(socket->Blocking(0), 1);
  }

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int result = 0;
  switch (c.target) {
    case Target::Listening: result = socket->Connect(kAddress, listening.Port()); break;
    case Target::Refusing: result = socket->Connect(kAddress, refusing.Port(), nullptr); break;
    case Target::Unresolvable: result = socket->Connect("999.999.999.999", 9100); break;
    case Target::EchoService: result = socket->Connect(kAddress, "tcp", "echo"); break;
    case Target::UnknownService:
      result = socket->Connect(kAddress, "tcp", "no-such-service");
      break;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  std::string printed = testing::internal::GetCapturedStderr();

  EXPECT_EQ(result, c.result);
  EXPECT_EQ(socket->Error(), c.error);
  EXPECT_EQ(static_cast<int>(*socket) >= 0, c.leavesSocketOpen);
  std::string expected = c.printed;
  if (c.target == Target::Refusing) {
    uint16_t port = static_cast<uint16_t>(refusing.Port());
    int stored = ((port & 0xFF) << 8) | (port >> 8);  // the port field as stored: network order
    expected = "HisName.family = 2\nHisName.port   = " + std::to_string(stored) +
               "\nHisName.sin_addr = 127 0 0 21\n";
  }
  EXPECT_EQ(printed, expected);
  if (c.result == 1) {
    EXPECT_EQ(socket->HisAddress(0), 127);
    EXPECT_EQ(socket->HisAddress(3), 21);
    EXPECT_EQ(socket->MyAddress(0), 127);
    EXPECT_NE(socket->MyPort(0) * 256 + socket->MyPort(1), 0);
    EXPECT_TRUE(listening.Accept().Get() >= 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ConnectTest,
    testing::Values(
        ConnectCase{"Accepted", Target::Listening, false, 1, 0, true, ""},
        ConnectCase{"AcceptedNonBlocking", Target::Listening, true, 1, 0, true, ""},
        ConnectCase{"Refused", Target::Refusing, false, 0, ostsock::kEConnRefused, false, ""},
        ConnectCase{"RefusedNonBlocking", Target::Refusing, true, 0, ostsock::kEConnRefused,
                    false, ""},
        // Nothing is sent and the socket is untouched when the name does not resolve.
        ConnectCase{"UnresolvableHost", Target::Unresolvable, false, 0, 0, true, ""},
        // The service's port (7) is used: the attempt reaches the closed port and says so.
        ConnectCase{"ServiceByName", Target::EchoService, false, 0, ostsock::kEConnRefused, false,
                    "HisName.family = 2\nHisName.port   = 1792\nHisName.sin_addr = 127 0 0 21\n"},
        ConnectCase{"UnknownService", Target::UnknownService, false, 0, 0, true, ""}),
    [](const testing::TestParamInfo<ConnectCase>& info) { return info.param.label; });

// A failed attempt closes the socket; creating it again makes the next attempt possible.
TEST(ConnectRetryTest, CreateAfterAFailedAttemptConnects) {
  TcpPeerPort refusing(kAddress, false);
  TcpPeerPort listening(kAddress, true);
  SocketPtr socket = MakeTcpSocket();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(socket->Connect(kAddress, refusing.Port()), 0);
  EXPECT_EQ(socket->Connect(kAddress, listening.Port()), 0);  // no socket any more
  socket->Create(ostsock::kAfInet, ostsock::kSockStream, ostsock::kIpProtoTcp);
  EXPECT_EQ(socket->Connect(kAddress, refusing.Port()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // A series of failed attempts names the peer once.
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.find("HisName.family"), printed.rfind("HisName.family")) << printed;
  EXPECT_EQ(socket->Error(), ostsock::kEConnRefused);

  socket->Create(ostsock::kAfInet, ostsock::kSockStream, ostsock::kIpProtoTcp);
  EXPECT_EQ(socket->Error(), 0);
  EXPECT_EQ(socket->Connect(kAddress, listening.Port()), 1);
  EXPECT_GE(listening.Accept().Get(), 0);
}

// A non-blocking attempt that the peer never answers ends after the socket's polls and leaves
// the attempt as it is: the socket stays open.
TEST(ConnectRetryTest, UnansweredNonBlockingAttemptGivesUpAfterItsPolls) {
  TcpPeerPort full(kAddress, true, 0, 0);
  Fd waiting = ConnectTcp(kAddress, full.Port());  // fills the only place in the queue
  ASSERT_GE(waiting.Get(), 0);
  SocketPtr socket = MakeTcpSocket();
  ASSERT_EQ(socket->Blocking(0), 1);
  socket->SetTimeOut(3);
  testing::internal::CaptureStdout();
  EXPECT_EQ(socket->Connect(kAddress, full.Port()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_GE(static_cast<int>(*socket), 0);
}

TEST(SocketCreateTest, RefusedSocketIsStillAnObjectThatReportsTheError) {
  SocketPtr socket(MakeSocketFactory(ostsock::kAfInet, 99, 0));
  ASSERT_NE(socket, nullptr);
  EXPECT_EQ(static_cast<int>(*socket), -1);
  EXPECT_NE(socket->Error(), 0);
}

TEST(SocketCreateTest, StartsWithTheDocumentedSettings) {
  SocketPtr socket = MakeTcpSocket();
  EXPECT_EQ(socket->Exceptions(), 1);
  EXPECT_EQ(socket->GetTimeOut(), 1000);
  socket->SetTimeOut(7);
  EXPECT_EQ(socket->GetTimeOut(), 7);
}

}  // namespace
}  // namespace vantor::test
