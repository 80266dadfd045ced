// The far end of the socket library's tests: plain system sockets on a loopback address, with
// every wait bounded so that a faulty library fails a test instead of hanging it.
#pragma once

#include <cstddef>
#include <string>

namespace vantor::test {

// An owned file descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : m_fd(fd) {}
  Fd(Fd&& other) noexcept : m_fd(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Reset(); }
  int Get() const { return m_fd; }
  int Release();
  void Reset();

 private:
  int m_fd;
};

// A TCP port on a loopback address, chosen by the system. Listening or only bound (then every
// connection to it is refused while it stays reserved for the test).
class TcpPeerPort {
 public:
  // receiveBuffer > 0 shrinks the receive buffer of accepted connections; backlog 0 lets only
  // one connection wait, so that further attempts stay unanswered.
  TcpPeerPort(const std::string& address, bool listening, int receiveBuffer = 0, int backlog = 4);
  int Port() const { return m_port; }
  const std::string& Address() const { return m_address; }
  // The next connection, waiting at most waitMs; an invalid Fd when none came.
  Fd Accept(int waitMs = 5000);

 private:
  std::string m_address;
  Fd m_fd;
  int m_port = 0;
};

// A UDP socket on a loopback address, port chosen by the system.
class UdpPeer {
 public:
  explicit UdpPeer(const std::string& address);
  int Port() const { return m_port; }
  // Waits at most waitMs for one datagram; answers it with reply when reply is not empty.
  // Returns the datagram, or an empty string with *received false when none came.
  std::string ReceiveAndAnswer(const std::string& reply, bool* received, int waitMs = 5000);
  void SendTo(const std::string& address, int port, const std::string& bytes);

 private:
  Fd m_fd;
  int m_port = 0;
};

// Sends all of bytes on a connected socket; false on failure.
bool SendAll(int fd, const std::string& bytes);
// Receives until count bytes came, the peer closed, or waitMs passed without any byte.
std::string ReceiveUpTo(int fd, std::size_t count, int waitMs = 5000);
// Whether fd becomes readable within waitMs.
bool WaitUntilReadable(int fd, int waitMs = 5000);
// A client connection to address:port, or an invalid Fd.
Fd ConnectTcp(const std::string& address, int port);

}  // namespace vantor::test
