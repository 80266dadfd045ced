// A printer stand-in for spooler tests: a loopback TCP listener that takes each connection's
// bytes until the sender closes, the way a socket:// device's printer would.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantor::test {

class TcpSink {
 public:
  // Listens on `address` (a 127.0.0.x address) at a free port.
  explicit TcpSink(const std::string& address);
  ~TcpSink();

  bool Listening() const { return listener_ >= 0; }
  int Port() const { return port_; }
  std::string Uri() const;

  // Waits (for minutes at most, so a broken scheduler fails the test instead of hanging it)
  // until `count` connections have ended; false when they did not.
  bool WaitForJobs(std::size_t count);
  std::vector<std::string> Jobs();

 private:
  void Serve();

  std::string address_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> jobs_;
};

}  // namespace vantor::test
