/*
 * Collects what senders write to a loopback port: one thread takes connections one after another,
 * reads each until it ends and stores its bytes as one job. The mutex guards the job list shared
 * with the test, and the condition variable wakes WaitForJobs(). Check Listening() before using
 * Uri(), because a failed setup leaves the port at 0.
 */
#include "tests/output/TcpSink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace vantor::test {

TcpSink::TcpSink(const std::string& address) : address_(address) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, address.c_str(), &a.sin_addr);
  socklen_t len = sizeof a;
  // The port in the address is still 0, so bind() picks a free one and getsockname() writes it
  // back for Uri().
  if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener_, 8) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    close(listener_);
    listener_ = -1;
    return;
  }
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

TcpSink::~TcpSink() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

std::string TcpSink::Uri() const { return "socket://" + address_ + ":" + std::to_string(port_); }

void TcpSink::Serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    // The short timeout lets the loop notice stop_ while no sender connects.
    if (poll(&p, 1, 50) <= 0) continue;
    const int c = accept(listener_, nullptr, nullptr);
    if (c < 0) continue;
    std::string job;
    char buf[65536];
    while (!stop_) {
      pollfd q{c, POLLIN, 0};
      if (poll(&q, 1, 50) <= 0) continue;
      const ssize_t n = read(c, buf, sizeof buf);
      // A read error ends the job just as a close does, and the bytes received so far are kept.
      if (n <= 0) break;
      job.append(buf, static_cast<std::size_t>(n));
    }
    close(c);
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    changed_.notify_all();
  }
}

bool TcpSink::WaitForJobs(std::size_t count) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate is tested before waiting, so jobs that ended before this call count too.
  return changed_.wait_for(lock, std::chrono::minutes(2), [&] { return jobs_.size() >= count; });
}

std::vector<std::string> TcpSink::Jobs() {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_;
}

}  // namespace vantor::test
