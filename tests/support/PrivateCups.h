// A private CUPS scheduler for spooler tests: its own configuration, spool, cache and log
// folders in a temporary directory, listening on a unix socket and a free loopback port. The
// process's CUPS clients (libcups, lpadmin, lpstat) are pointed at it while it runs.
#pragma once
#include <string>

namespace vantor::test {

class PrivateCups {
 public:
  // Starts cupsd as a child. When it cannot run, Running() is false and Problem() says why.
  PrivateCups();
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  bool Running() const { return pid_ > 0; }
  // Why the scheduler is not running; "cupsd is not installed" when the package is missing.
  const std::string& Problem() const { return problem_; }
  bool Installed() const { return installed_; }
  const std::string& SocketPath() const { return socket_; }

  // Creates an enabled raw queue whose device is `uri`; false with Problem() set on failure.
  bool AddRawQueue(const std::string& name, const std::string& uri);
  bool DeleteQueue(const std::string& name);
  // Runs a CUPS command line tool against this scheduler and returns its standard output.
  std::string Run(const std::string& commandLine);
  // The scheduler's error log, for failure messages.
  std::string ErrorLog() const;
  // Ends the scheduler as a crash would; clients stay pointed at its (now dead) socket.
  void KillScheduler();

 private:
  bool Start();
  void Stop();

  std::string dir_;
  std::string socket_;
  std::string problem_;
  bool installed_ = false;
  int pid_ = -1;
};

}  // namespace vantor::test
