// The system print spooler as the spooler channel needs it: the installed printers, and one raw
// document streamed to a printer. SpoolerCups.cpp implements it with CUPS.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace vantor {

// One raw document being streamed to a printer's queue.
class SpoolerJob {
 public:
  virtual ~SpoolerJob() = default;
  // Hands `length` bytes to the spooler; false when it did not take them all.
  virtual bool Write(const void* data, std::size_t length) = 0;
  // True while the printer is still known to the spooler.
  virtual bool PrinterExists() = 0;
  // Completes the document so the job prints; false when the spooler refused it.
  virtual bool Finish() = 0;
  // Drops the connection without completing the document.
  virtual void Abandon() = 0;
  virtual int JobId() const = 0;
};

// True when the spooler's scheduler answers.
bool IsSpoolerRunning();
// The printer the system prints to by default, or empty when none is set (or no scheduler runs).
std::string DefaultSpoolerPrinter();
// Names of the installed printers, in the spooler's order; empty when it cannot be asked.
std::vector<std::string> ListSpoolerPrinters();
// Starts document `documentName` of raw data on `printer`; null (with a reason) on failure.
std::unique_ptr<SpoolerJob> StartSpoolerJob(const std::string& printer, const std::string& documentName,
                                            std::string* reason = nullptr);

}  // namespace vantor
