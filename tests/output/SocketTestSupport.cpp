/*
 * Gives the network channel tests real loopback peers: a simulator run on a worker thread, a peer
 * that accepts a connection but holds off reading, one-shot datagrams and a predictable payload.
 * Both printers start their thread in the constructor and join it in the destructor. The stalled
 * printer and its thread share atomics: the test sets the stop and drain flags, and the thread
 * publishes the accepted descriptor, the byte total and the done flag. A simulator that cannot
 * open throws, while a stalled printer that cannot bind reports it through Listening().
 */
#include "tests/output/SocketTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "output/SocketLibrary.h"
#include "tests/support/TestSupport.h"

namespace vantor::test {

ScopedSocketLibrary::ScopedSocketLibrary() { SetSocketLibraryFolder(VANTOR_BIN_DIR); }
ScopedSocketLibrary::ScopedSocketLibrary(const std::string& folder) { SetSocketLibraryFolder(folder); }
// Goes back to the build's folder, not to the folder set before, so an inner object that ends also
// ends an outer object's own folder.
ScopedSocketLibrary::~ScopedSocketLibrary() { SetSocketLibraryFolder(VANTOR_BIN_DIR); }

printersim::SimConfig SimConfigFor(const std::string& hint, int maxJobs) {
  printersim::SimConfig config;
  config.jobsDir = MakeTempDir("net-" + hint);
  config.maxJobs = maxJobs;
  config.maxSeconds = 60;
  config.quiet = true;
  return config;
}

namespace {
printersim::SimConfig At(printersim::SimConfig config, const std::string& address) {
  config.address = address;
  config.jobPort = 9100;
  config.statusPort = 9101;
  return config;
}
}  // namespace

SimPrinter::SimPrinter(const std::string& address, printersim::SimConfig config)
    : m_sim(At(std::move(config), address), nullptr) {
  std::string error;
  // Opening happens on the caller's thread before the worker exists, so a failure reaches the test
  // as an exception with no thread left to join.
  if (!m_sim.Open(&error)) throw std::runtime_error(error);
  m_thread = std::thread([this] { m_sim.Run(); });
}

SimPrinter::~SimPrinter() {
  // Has to come before the join, which would otherwise last until the job or time limit ends
  // Run().
  m_sim.RequestStop();
  WaitUntilStopped();
}

void SimPrinter::WaitUntilStopped() {
  // The check lets a test wait here and the destructor wait again; joining a thread twice would
  // throw.
  if (m_thread.joinable()) m_thread.join();
}

std::string SimPrinter::JobBytes(std::size_t i) const {
  return i < m_sim.Jobs().size() ? ReadFileOrEmpty(m_sim.Jobs()[i].path) : std::string();
}

StalledPrinter::StalledPrinter(const std::string& address) {
  m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int on = 1;
  // Successive tests bind the same fixed port, and connections of an earlier test that still
  // linger in the system could otherwise make bind() fail.
  setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // A small receive buffer, so the sender's buffers fill quickly.
  int small = 4096;
  // Set before listen() because accepted connections inherit the size from the listener.
  setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in name{};
  name.sin_family = AF_INET;
  name.sin_port = htons(9100);
  inet_pton(AF_INET, address.c_str(), &name.sin_addr);
  if (bind(m_listener, reinterpret_cast<sockaddr*>(&name), sizeof name) != 0 || listen(m_listener, 1) != 0) {
    close(m_listener);
    // With -1 here and no thread started, the destructor has nothing to join or close.
    m_listener = -1;
    return;
  }
  m_thread = std::thread([this] {
    int fd = -1;
    // 600 polls of 100 ms wait about a minute for a sender, and the short steps let the
    // destructor's stop flag take effect quickly.
    for (int i = 0; i < 600 && fd < 0 && !m_stop; ++i) {
      pollfd entry{m_listener, POLLIN, 0};
      if (poll(&entry, 1, 100) > 0) fd = accept(m_listener, nullptr, nullptr);
    }
    if (fd < 0) {
      m_done = true;
      return;
    }
    m_fd = fd;
    // The connection stays unread here until Drain(), but for about a minute at most; after that
    // the reading starts anyway.
    for (int i = 0; i < 600 && !m_drain && !m_stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char buffer[65536];
    for (int idle = 0; idle < 600 && !m_stop;) {
      pollfd entry{fd, POLLIN, 0};
      if (poll(&entry, 1, 100) <= 0) {
        ++idle;
        continue;
      }
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      m_total += n;
      // Silent polls count only in a row, so a slow sender is not cut off unless it pauses for
      // about 600 x 100 ms.
      idle = 0;
    }
    close(fd);
    m_done = true;
  });
}

StalledPrinter::~StalledPrinter() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  if (m_listener >= 0) close(m_listener);
}

bool StalledPrinter::Say(const std::string& text) {
  // 50 steps of 100 ms give the worker about five seconds to accept and publish the descriptor.
  for (int i = 0; i < 50 && m_fd < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // MSG_NOSIGNAL makes a closed connection a failed send instead of a SIGPIPE that would end the
  // test process. A partial send also counts as failure.
  return m_fd >= 0 && send(m_fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

long long StalledPrinter::WaitForTotal() {
  for (int i = 0; i < 600 && !m_done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // If the time runs out first, this is the count so far and not the full total.
  return m_total;
}

bool SendDatagram(const std::string& fromAddress, const std::string& toAddress, int toPort, const std::string& text) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, fromAddress.c_str(), &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(toPort));
  inet_pton(AF_INET, toAddress.c_str(), &to.sin_addr);
  // Binding fixes the source address the receiver sees; the port stays 0, so the system picks one.
  // A failed bind skips the send.
  const bool sent = bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
                    sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
                        static_cast<ssize_t>(text.size());
  close(fd);
  return sent;
}

std::string PatternBytes(std::size_t count) {
  std::string bytes(count, '\0');
  // 7 is odd, so i * 7 passes through all 256 values, and i / 251 shifts the pattern so that
  // 256-byte blocks differ. Byte 0 is 0, but byte 256 is (1792 + 1) & 0xFF = 1.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

}  // namespace vantor::test
