// The simulated network printer: one job connection at a time on the TCP job port, status
// datagrams answered on the UDP status port, every job saved to a file.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tools/printer-sim/SimConfig.h"

namespace vantor::printersim {

struct JobRecord {
  std::string path;                // the saved job
  long long bytes = 0;
  bool dropped = false;            // the simulator dropped the connection on purpose
  std::vector<std::string> pages;  // rendered pages, when rendering
  std::string renderError;         // why rendering failed, when it did
};

class PrinterSim {
 public:
  // log: where events are reported; null for none.
  PrinterSim(SimConfig config, std::ostream* log);
  ~PrinterSim();
  PrinterSim(const PrinterSim&) = delete;
  PrinterSim& operator=(const PrinterSim&) = delete;

  // Binds both ports (the job port listens only after the refusal time). False, with a message,
  // when the address is not a loopback address or a port cannot be opened.
  bool Open(std::string* error);
  int JobPort() const { return m_jobPort; }
  int StatusPort() const { return m_statusPort; }

  // Serves until a stop condition is met or RequestStop is called; returns the jobs saved.
  int Run();
  // Safe from a signal handler and from another thread.
  void RequestStop() { m_stop.store(true); }

  const std::vector<JobRecord>& Jobs() const { return m_jobs; }

 private:
  using Clock = std::chrono::steady_clock;

  bool ShouldStop() const;
  void StartListeningWhenDue();
  void AnswerStatusDatagram();
  void AcceptWhenDue();
  void ReceiveJobBytes();
  void ApplyJobRules();
  void FinishJob(bool dropped);
  void Log(const std::string& line) const;

  SimConfig m_config;
  std::ostream* m_log;
  std::atomic<bool> m_stop{false};
  Clock::time_point m_start;

  int m_listenFd = -1;
  int m_statusFd = -1;
  int m_jobPort = 0;
  int m_statusPort = 0;
  bool m_listening = false;
  int m_refusedSoFar = 0;
  int m_firstJobNumber = 1;
  bool m_connectionWaiting = false;
  Clock::time_point m_waitingSince;

  // The job being received.
  int m_jobFd = -1;
  std::FILE* m_jobFile = nullptr;
  JobRecord m_current;
  bool m_replied = false;
  Clock::time_point m_holdUntil;  // the job connection is read from then on
  bool m_holding = false;
  bool m_printerError = false;

  std::vector<JobRecord> m_jobs;
};

}  // namespace vantor::printersim
