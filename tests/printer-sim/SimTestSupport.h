// A simulated printer running on its own thread for one test, and a plain client for it.
#pragma once

#include <string>
#include <thread>

#include "tools/printer-sim/PrinterSim.h"

namespace vantor::test {

// Runs the simulator on address with system-chosen ports and a fresh jobs folder. The run is
// bounded: it stops after maxSeconds whatever happens.
class RunningSim {
 public:
  RunningSim(printersim::SimConfig config, const std::string& address);
  ~RunningSim();
  // Waits for the simulator to stop by itself (max jobs or seconds), then the jobs are final.
  void WaitUntilStopped();
  void Stop();
  const printersim::PrinterSim& Sim() const { return m_sim; }
  const std::string& Address() const { return m_address; }
  int JobPort() const { return m_sim.JobPort(); }
  int StatusPort() const { return m_sim.StatusPort(); }

 private:
  std::string m_address;
  printersim::PrinterSim m_sim;
  std::thread m_thread;
};

printersim::SimConfig TestConfig(const std::string& hint, int maxJobs);

// A TCP connection the simulator has taken: connections refused or reset by it are retried,
// at most attempts times, 100 ms apart. -1 when none was taken.
int ConnectToSim(const std::string& address, int port, int attempts = 50);
bool SendAll(int fd, const std::string& bytes);
// Reads until the peer closes or resets the connection, or waitMs pass without a byte.
std::string ReadUntilClosed(int fd, int waitMs = 5000);
// Sends one blank to the status port and returns the answer; empty when none came.
std::string QueryStatus(const std::string& address, int port);
// Queries the status until it equals expected, at most 50 times; returns the last answer.
std::string WaitForStatus(const std::string& address, int port, const std::string& expected);
// Tells the printer the job is complete, keeping the connection open for its answer.
void FinishSending(int fd);
void CloseFd(int fd);

}  // namespace vantor::test
