// The listening side: binding, listening and accepting, and the errors they print.
#include <gtest/gtest.h>

#include <functional>

#include "tests/socketlib/SocketTestSupport.h"

namespace vantor::test {
namespace {

// Joins the port's two bytes, high byte first: 156 and 64 give 156 * 256 + 64 = 40000.
int OwnPort(const C_Socket& socket) { return socket.MyPort(0) * 256 + socket.MyPort(1); }

// Runs in one thread: once Listen has succeeded, the system completes the client's connection by
// itself, so ConnectTcp returns before Accept is called. The port can be read only after Bind(0),
// when the system has chosen it.
TEST(ServerSocketTest, AcceptsAConnectionThatTalksBothWays) {
  SocketPtr server = MakeTcpSocket();
  ASSERT_EQ(server->Bind(0), 1);
  ASSERT_NE(OwnPort(*server), 0);
  ASSERT_EQ(server->Listen(), 1);
  Fd client = ConnectTcp("127.0.0.1", OwnPort(*server));
  ASSERT_GE(client.Get(), 0);

  SocketPtr accepted(server->Accept());
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(accepted->HisAddress(0), 127);
  EXPECT_EQ(accepted->MyAddress(0), 127);
  EXPECT_EQ(accepted->Exceptions(), 1);
  EXPECT_EQ(accepted->GetTimeOut(), 1000);
  EXPECT_EQ(accepted->Write("to client"), 9);
  EXPECT_EQ(ReceiveUpTo(client.Get(), 9), "to client");
  ASSERT_TRUE(SendAll(client.Get(), "to server"));
  char buffer[16];
  // Asks for 15 of the 16 bytes, which leaves room for the NUL that the string comparison relies
  // on.
  EXPECT_EQ(accepted->Read(buffer, 15), 9);
  EXPECT_STREQ(buffer, "to server");
}

// One failing call and its expected traces: the error code and the exact text on each output
// stream. The action gets a port that is already taken and must return 0, the failure result
// shared by the cases.
struct ServerErrorCase {
  const char* label;
  std::function<int(C_Socket&, int busyPort)> action;
  bool datagram;
  int error;
  const char* printedOut;
  const char* printedErr;
};

class ServerErrorTest : public testing::TestWithParam<ServerErrorCase> {};

TEST_P(ServerErrorTest, FailsWithTheErrorAndItsMessage) {
  const ServerErrorCase& c = GetParam();
  // Has to live until the action has run, because its destructor frees the port.
  TcpPeerPort busy("127.0.0.26", true);
  SocketPtr socket = c.datagram ? MakeUdpSocket() : MakeTcpSocket();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int result = c.action(*socket, busy.Port());
  // Both captures end before the first expectation, so that a failure message from the test itself
  // is not swallowed by them.
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(socket->Error(), c.error);
  EXPECT_EQ(out, c.printedOut);
  EXPECT_EQ(err, c.printedErr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerErrorTest,
    testing::Values(
        ServerErrorCase{"BindToABusyPort", [](C_Socket& s, int port) { return s.Bind(port); },
                        false, ostsock::kEAddrInUse, "", "Bind: Error 10048\r\n"},
        ServerErrorCase{"ListenOnADatagramSocket", [](C_Socket& s, int) { return s.Listen(); },
                        true, ostsock::kEOpNotSupp, "", "Listen: Error 10045\r\n"},
        ServerErrorCase{"UnknownIoctl", [](C_Socket& s, int) { return s.Ioctl(0x1234UL, 0UL); },
                        false, ostsock::kEInval, "", "ioctl: rc = -1\n"},
        // A non-blocking accept with nobody waiting returns at once.
        ServerErrorCase{"NonBlockingAcceptWithNobodyWaiting",
                        [](C_Socket& s, int) {
                          // A failed preparation step returns -1, which the test's check for 0
                          // rejects, so it cannot pass for the expected null from Accept.
                          // Blocking(0) has to come before Accept, which would otherwise wait for
                          // a client that never comes.
                          if (!s.Bind(0) || !s.Listen() || !s.Blocking(0)) return -1;
                          return s.Accept() == nullptr ? 0 : 1;
                        },
                        false, ostsock::kEWouldBlock, "", ""}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace vantor::test
