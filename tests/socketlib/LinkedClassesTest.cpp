// A client that links against the library's classes instead of using the factories: it makes
// the objects itself and calls their members by name. This only links when the library
// exports its classes.
#include <gtest/gtest.h>

#include <cstring>

#include "socketlib/OstSock.h"

namespace {

TEST(LinkedClasses, SocketsHostsAndExceptionsWorkWithoutTheFactories) {
  C_HostEnt host("127.0.0.161", 0);
  EXPECT_NE(host.Status(), 0);
  EXPECT_STREQ(host.Name(), "");
  const C_HostEnt copy(host);
  EXPECT_EQ(const_cast<C_HostEnt&>(copy).Address().s_addr, host.Address().s_addr);

  C_Socket server;
  ASSERT_EQ(server.Bind(0), 1);
  ASSERT_EQ(server.Listen(), 1);
  const int port = server.MyPort(0) * 256 + server.MyPort(1);
  C_Socket client(ostsock::kAfInet, ostsock::kSockStream, ostsock::kIpProtoTcp);
  ASSERT_EQ(client.Connect("127.0.0.161", port), 1);
  C_Socket* accepted = server.Accept();
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(client.Write("ping\n"), 5);
  char line[16];
  EXPECT_EQ(accepted->ReadLine(line, sizeof line), 6);
  EXPECT_STREQ(line, "ping\n");

  // A read that times out throws the library's exception, caught as its base.
  accepted->SetTimeOut(1);
  try {
    char buffer[8];
    accepted->Read(buffer, 4);
    ADD_FAILURE() << "no time-out";
  } catch (const C_Exception& e) {
    EXPECT_EQ(e.Error(), static_cast<unsigned long>(ostsock::kETimedOut));
  }
  ReleaseSocketFactory(accepted);  // made by the library: released by it
}

}  // namespace
