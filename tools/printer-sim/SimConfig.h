// How the simulated network printer behaves: its addresses and the faults it plays.
#pragma once

#include <string>

namespace vantor::printersim {

struct SimConfig {
  std::string address = "127.0.0.1";  // loopback only: 127.0.0.x
  int jobPort = 9100;                 // TCP, AppSocket job data; 0 lets the system choose
  int statusPort = 9101;              // UDP, status datagrams; 0 lets the system choose
  std::string jobsDir;                // each job is saved here as job-NNNN.prn
  std::string statusText = "status: Ready";  // the answer to every status datagram

  int refuseSeconds = 0;       // the job port refuses connections for this long after start
  int refuseAttempts = 0;      // the first N connections are reset as soon as they arrive
  int acceptDelayMs = 0;       // a waiting connection is accepted only after this delay
  long long errorAfter = -1;   // "status: PrinterError" once a job has sent this many bytes
  std::string reply;           // sent back on the job connection ...
  long long replyAfter = 0;    // ... once the job has sent this many bytes
  long long dropAfter = -1;    // the job connection is dropped after this many bytes
  std::string endReply;        // sent back on the job connection when the job's data has ended
  int holdMs = 0;              // an accepted job connection is not read for this long; the
                               // reply rule applies when reading starts
  bool emptyDatagrams = false; // every status answer is preceded by an empty datagram

  bool render = false;         // render each finished job with Ghostscript
  std::string preambleDir;     // *.ps files run before each job, in name order
  std::string ghostscript = "gs";
  int resolution = 0;          // render resolution in dpi; 0 leaves it to the job
  std::string device = "png16m";

  int maxJobs = 0;             // stop after this many jobs; 0: no limit
  int maxSeconds = 0;          // stop after this many seconds; 0: no limit
  bool quiet = false;          // no log lines on standard error
};

// The text a status datagram gets while a job has hit its printer error.
inline constexpr const char* kPrinterErrorStatus = "status: PrinterError";

}  // namespace vantor::printersim
