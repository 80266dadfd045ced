// Fixtures for the network channel tests: the real socket library from the build's binary
// folder, and the printer simulator serving on its own loopback address with the fixed
// AppSocket ports (9100 job data, 9101 status).
#pragma once
#include <atomic>
#include <string>
#include <thread>

#include "tools/printer-sim/PrinterSim.h"

namespace vantor::test {

// Points the binding at the built libOSTSOCK.so (or at `folder`) for the life of the object.
class ScopedSocketLibrary {
 public:
  ScopedSocketLibrary();
  explicit ScopedSocketLibrary(const std::string& folder);
  ~ScopedSocketLibrary();
};

// A simulated printer on `address` (127.0.0.0/8) with the ports 9100 and 9101, on its own
// thread; it stops after its job limit or 60 seconds, whichever comes first.
class SimPrinter {
 public:
  SimPrinter(const std::string& address, printersim::SimConfig config);
  ~SimPrinter();
  void WaitUntilStopped();
  const printersim::PrinterSim& Sim() const { return m_sim; }
  // The bytes of job i as the printer saved them.
  std::string JobBytes(std::size_t i) const;

 private:
  printersim::PrinterSim m_sim;
  std::thread m_thread;
};

// A quiet configuration with a fresh jobs folder and a limit of `maxJobs` jobs.
printersim::SimConfig SimConfigFor(const std::string& hint, int maxJobs);

// A printer that accepts one connection on `address`:9100 and takes no bytes until Drain():
// then it reads everything to the end of the connection.
class StalledPrinter {
 public:
  explicit StalledPrinter(const std::string& address);
  ~StalledPrinter();
  bool Listening() const { return m_listener >= 0; }
  void Drain() { m_drain = true; }
  // Sends `text` back on the connection (waiting a few seconds for it to be accepted); false
  // when there is none.
  bool Say(const std::string& text);
  // Bytes read once the sender closed; waits a minute at most.
  long long WaitForTotal();

 private:
  int m_listener = -1;
  std::atomic<bool> m_drain{false};
  std::atomic<bool> m_done{false};
  std::atomic<bool> m_stop{false};
  std::atomic<long long> m_total{0};
  std::atomic<int> m_fd{-1};
  std::thread m_thread;
};

// Sends one datagram holding `text` from `fromAddress` (any port) to `toAddress`:`toPort`.
bool SendDatagram(const std::string& fromAddress, const std::string& toAddress, int toPort, const std::string& text);

// A job's worth of bytes: every byte value, in a pattern that shows any repeat or loss.
std::string PatternBytes(std::size_t count);

}  // namespace vantor::test
