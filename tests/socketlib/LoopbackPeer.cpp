/*
 * Builds the remote end of the tests' connections from plain IPv4 system calls. Both peer classes
 * start in BindSocket, which binds port 0 so that the system picks a free port, then reads that
 * port back for the test to connect to. Accept, ReceiveAndAnswer and ReceiveUpTo first wait in
 * WaitReadable, so a silent other side ends in a time-out instead of a blocked call. Failures
 * while a peer is being set up throw.
 */
#include "tests/socketlib/LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace vantor::test {
namespace {

sockaddr_in LoopbackAddress(const std::string& address, int port) {
  sockaddr_in name{};
  name.sin_family = AF_INET;
  name.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, address.c_str(), &name.sin_addr) != 1 ||
      (ntohl(name.sin_addr.s_addr) >> 24) != 127) {
    throw std::runtime_error("not a loopback address: " + address);
  }
  return name;
}

int BoundPort(int fd) {
  sockaddr_in name{};
  socklen_t size = sizeof name;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&name), &size) != 0) {
    throw std::runtime_error("getsockname failed");
  }
  return ntohs(name.sin_port);
}

Fd BindSocket(int type, const std::string& address, int* port, int receiveBuffer) {
  Fd fd(socket(AF_INET, type | SOCK_CLOEXEC, 0));
  if (fd.Get() < 0) throw std::runtime_error("socket failed");
  // Must happen before listen: accepted connections take their buffer size from the listening
  // socket.
  if (receiveBuffer > 0) {
    setsockopt(fd.Get(), SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  }
  sockaddr_in name = LoopbackAddress(address, 0);
  if (bind(fd.Get(), reinterpret_cast<sockaddr*>(&name), sizeof name) != 0) {
    throw std::runtime_error("bind failed on " + address);
  }
  *port = BoundPort(fd.Get());
  return fd;
}

bool WaitReadable(int fd, int waitMs) {
  pollfd entry{fd, POLLIN, 0};
  int result;
  do {
    result = poll(&entry, 1, waitMs);
  } while (result < 0 && errno == EINTR);
  // A closed or failed connection also gives a positive result, so the caller's next recv reports
  // it; 0 is the time-out.
  return result > 0;
}

}  // namespace

Fd& Fd::operator=(Fd&& other) noexcept {
  // Without this check a self-move would close the descriptor it is meant to keep.
  if (this != &other) {
    Reset();
    m_fd = other.Release();
  }
  return *this;
}

int Fd::Release() {
  int fd = m_fd;
  m_fd = -1;
  return fd;
}

void Fd::Reset() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

TcpPeerPort::TcpPeerPort(const std::string& address, bool listening, int receiveBuffer,
                         int backlog)
    : m_address(address) {
  m_fd = BindSocket(SOCK_STREAM, address, &m_port, receiveBuffer);
  if (listening && listen(m_fd.Get(), backlog) != 0) throw std::runtime_error("listen failed");
}

Fd TcpPeerPort::Accept(int waitMs) {
  if (!WaitReadable(m_fd.Get(), waitMs)) return Fd();
  return Fd(accept4(m_fd.Get(), nullptr, nullptr, SOCK_CLOEXEC));
}

UdpPeer::UdpPeer(const std::string& address) {
  m_fd = BindSocket(SOCK_DGRAM, address, &m_port, 0);
}

std::string UdpPeer::ReceiveAndAnswer(const std::string& reply, bool* received, int waitMs) {
  *received = false;
  if (!WaitReadable(m_fd.Get(), waitMs)) return {};
  char buffer[2048];
  sockaddr_in from{};
  socklen_t size = sizeof from;
  ssize_t count = recvfrom(m_fd.Get(), buffer, sizeof buffer, 0,
                           reinterpret_cast<sockaddr*>(&from), &size);
  if (count < 0) return {};
  *received = true;
  // The socket is not connected, so the answer goes to the sender that recvfrom stored. An empty
  // datagram also gets here, and only *received tells it from a time-out.
  if (!reply.empty()) {
    sendto(m_fd.Get(), reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), size);
  }
  return std::string(buffer, static_cast<size_t>(count));
}

void UdpPeer::SendTo(const std::string& address, int port, const std::string& bytes) {
  sockaddr_in to = LoopbackAddress(address, port);
  sendto(m_fd.Get(), bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the offset. MSG_NOSIGNAL turns a broken
    // connection into an error result instead of a signal that ends the test process.
    ssize_t result = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) return false;
    sent += static_cast<size_t>(result);
  }
  return true;
}

std::string ReceiveUpTo(int fd, std::size_t count, int waitMs) {
  std::string out;
  char buffer[65536];
  while (out.size() < count && WaitReadable(fd, waitMs)) {
    // Never asks for more than is still missing: with count 9 and 5 bytes received, it asks for 4
    // and leaves later bytes in the socket.
    size_t want = std::min(sizeof buffer, count - out.size());
    ssize_t result = recv(fd, buffer, want, 0);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) break;
    out.append(buffer, static_cast<size_t>(result));
  }
  return out;
}

bool WaitUntilReadable(int fd, int waitMs) { return WaitReadable(fd, waitMs); }

Fd ConnectTcp(const std::string& address, int port) {
  Fd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in name = LoopbackAddress(address, port);
  if (connect(fd.Get(), reinterpret_cast<sockaddr*>(&name), sizeof name) != 0) return Fd();
  return fd;
}

}  // namespace vantor::test
