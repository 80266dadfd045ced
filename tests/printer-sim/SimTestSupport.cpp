/*
 * Runs a simulated printer on a background thread and talks to it over real IPv4 sockets from the
 * test thread. A test fills a configuration, constructs RunningSim, which opens the sockets before
 * it starts the thread, and then connects to the ports the simulator reports. Job data goes over
 * TCP and is ended by closing only the sending side, while the status is asked for by UDP. The
 * waits for data have a time limit, so a silent printer shows up as an empty or partial answer.
 */
#include "tests/printer-sim/SimTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "tests/support/TestSupport.h"

namespace vantor::test {
namespace {

// The address must be dotted IPv4 text, because inet_pton does not resolve names. The port is
// converted to network byte order.
sockaddr_in Name(const std::string& address, int port) {
  sockaddr_in name{};
  name.sin_family = AF_INET;
  name.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, address.c_str(), &name.sin_addr);
  return name;
}

// True also when the peer has closed or reset the connection, since poll reports that as an event
// too; the recv that follows tells data from an end. An interrupted poll starts again with the
// full wait.
bool Readable(int fd, int waitMs) {
  pollfd entry{fd, POLLIN, 0};
  int result;
  do {
    result = poll(&entry, 1, waitMs);
  } while (result < 0 && errno == EINTR);
  return result > 0;
}

printersim::SimConfig WithAddress(printersim::SimConfig config, const std::string& address) {
  config.address = address;
  return config;
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

}  // namespace

printersim::SimConfig TestConfig(const std::string& hint, int maxJobs) {
  printersim::SimConfig config;
  // Port 0 lets the system pick a free port, so tests must read the real numbers from the running
  // simulator.
  config.jobPort = 0;
  config.statusPort = 0;
  config.jobsDir = MakeTempDir("sim-" + hint);
  config.maxJobs = maxJobs;
  config.maxSeconds = 30;
  config.quiet = true;
  return config;
}

RunningSim::RunningSim(printersim::SimConfig config, const std::string& address)
    : m_address(address), m_sim(WithAddress(std::move(config), address), nullptr) {
  std::string error;
  // Throwing here is harmless to the thread member: it has not been started, and the destructor
  // does not run for an object whose constructor threw.
  if (!m_sim.Open(&error)) throw std::runtime_error(error);
  m_thread = std::thread([this] { m_sim.Run(); });
}

RunningSim::~RunningSim() { Stop(); }

void RunningSim::WaitUntilStopped() {
  if (m_thread.joinable()) m_thread.join();
}

// May be called more than once, also after the simulator stopped by itself, because the join is
// skipped once the thread has been joined. The destructor relies on this, as destroying a joinable
// std::thread ends the process.
void RunningSim::Stop() {
  m_sim.RequestStop();
  WaitUntilStopped();
}

// A successful connect is not enough, because the system can complete it before the simulator
// decides to refuse. The connection counts as taken when it stays quiet for 300 ms or when a first
// byte arrives.
int ConnectToSim(const std::string& address, int port, int attempts) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in name = Name(address, port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&name), sizeof name) == 0) {
      // A connection the simulator resets arrives as end of stream or an error.
      if (!Readable(fd, 300)) return fd;
      char byte;
      // MSG_PEEK leaves the byte in the socket, so an early reply is still there for
      // ReadUntilClosed.
      if (recv(fd, &byte, 1, MSG_PEEK) > 0) return fd;
    }
    close(fd);
    Pause();
  }
  return -1;
}

bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could end the whole test program.
    ssize_t result = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) return false;
    sent += static_cast<size_t>(result);
  }
  return true;
}

std::string ReadUntilClosed(int fd, int waitMs) {
  std::string out;
  char buffer[4096];
  while (Readable(fd, waitMs)) {
    ssize_t count = recv(fd, buffer, sizeof buffer, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    out.append(buffer, static_cast<size_t>(count));
  }
  return out;
}

std::string QueryStatus(const std::string& address, int port) {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in name = Name(address, port);
  std::string answer;
  if (sendto(fd, " ", 1, 0, reinterpret_cast<sockaddr*>(&name), sizeof name) == 1 &&
      Readable(fd, 2000)) {
    char buffer[512];
    ssize_t count = recv(fd, buffer, sizeof buffer, 0);
    if (count > 0) answer.assign(buffer, static_cast<size_t>(count));
  }
  close(fd);
  return answer;
}

// Each query can wait 2 seconds for its answer, so with no answers at all the 50 attempts take
// about 105 seconds, pauses included.
std::string WaitForStatus(const std::string& address, int port, const std::string& expected) {
  std::string answer;
  for (int attempt = 0; attempt < 50; ++attempt) {
    answer = QueryStatus(address, port);
    if (answer == expected) break;
    Pause();
  }
  return answer;
}

void FinishSending(int fd) { shutdown(fd, SHUT_WR); }

void CloseFd(int fd) {
  if (fd >= 0) close(fd);
}

}  // namespace vantor::test
