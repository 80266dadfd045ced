// The library as its clients use it: loaded by file name, its factories looked up by name, its
// objects used only through their virtual functions.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "tests/socketlib/SocketTestSupport.h"
#include "tests/support/TestSupport.h"

namespace vantor::test {
namespace {

class LoadedLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string path = BinDir() + "/libOSTSOCK.so";
    m_module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_module, nullptr) << dlerror();
    m_makeSocket = reinterpret_cast<MakeSocketFactoryFn>(dlsym(m_module, "MakeSocketFactory"));
    m_releaseSocket =
        reinterpret_cast<ReleaseSocketFactoryFn>(dlsym(m_module, "ReleaseSocketFactory"));
    m_makeHost = reinterpret_cast<MakeHostFactoryFn>(dlsym(m_module, "MakeHostFactory"));
    m_releaseHost = reinterpret_cast<ReleaseHostFactoryFn>(dlsym(m_module, "ReleaseHostFactory"));
  }
  void TearDown() override {
    if (m_module != nullptr) dlclose(m_module);
  }

  void* m_module = nullptr;
  MakeSocketFactoryFn m_makeSocket = nullptr;
  ReleaseSocketFactoryFn m_releaseSocket = nullptr;
  MakeHostFactoryFn m_makeHost = nullptr;
  ReleaseHostFactoryFn m_releaseHost = nullptr;
};

TEST_F(LoadedLibraryTest, ExportsTheFourFactoriesAndTheClassMembersByName) {
  EXPECT_NE(m_makeSocket, nullptr);
  EXPECT_NE(m_releaseSocket, nullptr);
  EXPECT_NE(m_makeHost, nullptr);
  EXPECT_NE(m_releaseHost, nullptr);
  // The classes are part of the interface: their members are reachable by name too.
  EXPECT_NE(dlsym(m_module, "_ZN8C_Socket4ReadEPci"), nullptr);      // C_Socket::Read(char*, int)
  EXPECT_NE(dlsym(m_module, "_ZN9C_HostEntC1EPKci"), nullptr);       // C_HostEnt(const char*, int)
  EXPECT_NE(dlsym(m_module, "_ZTV8C_Socket"), nullptr);              // its virtual table
  EXPECT_NE(dlsym(m_module, "_ZTI17C_SocketException"), nullptr);    // what a client catches
}

TEST_F(LoadedLibraryTest, ObjectsWorkThroughTheirVirtualFunctions) {
  ASSERT_NE(m_makeSocket, nullptr);
  TcpPeerPort printer("127.0.0.24", true);
  C_Socket* data = m_makeSocket(ostsock::kAfInet, ostsock::kSockStream, ostsock::kIpProtoTcp);
  ASSERT_NE(data, nullptr);
  data->SetTimeOut(2);
  ASSERT_EQ(data->Connect("127.0.0.24", printer.Port(), nullptr), 1);
  Fd peer = printer.Accept();
  EXPECT_EQ(data->Write("%!PS\n"), 5);
  EXPECT_EQ(ReceiveUpTo(peer.Get(), 5), "%!PS\n");

  // The time-out crosses from the library to its client as a C_Exception.
  char buffer[8];
  bool caught = false;
  try {
    data->Read(buffer, 7);
  } catch (const C_Exception& e) {
    caught = true;
    EXPECT_EQ(e.Error(), static_cast<unsigned long>(ostsock::kETimedOut));
  }
  EXPECT_TRUE(caught);
  m_releaseSocket(data);
  m_releaseSocket(nullptr);

  C_HostEnt* host = m_makeHost("localhost", 0);
  ASSERT_NE(host, nullptr);
  EXPECT_NE(host->Status(), 0);
  EXPECT_STREQ(host->Name(), "localhost");
  m_releaseHost(host);
  m_releaseHost(nullptr);
}

TEST_F(LoadedLibraryTest, MakesDatagramSockets) {
  ASSERT_NE(m_makeSocket, nullptr);
  C_Socket* status = m_makeSocket(ostsock::kAfInet, ostsock::kSockDgram, ostsock::kIpProtoUdp);
  ASSERT_NE(status, nullptr);
  EXPECT_GE(static_cast<int>(*status), 0);
  EXPECT_EQ(status->Error(), 0);
  m_releaseSocket(status);
}

}  // namespace
}  // namespace vantor::test
