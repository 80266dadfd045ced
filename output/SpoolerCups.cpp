// The print spooler on CUPS: printers are the CUPS destinations, a job is one raw document
// streamed over its own connection to the scheduler (cupsCreateJob, cupsStartDocument,
// cupsWriteRequestData, cupsFinishDocument). A second connection asks whether the printer
// still exists while the document is being streamed on the first.
#include <cups/cups.h>

#include "output/Spooler.h"

namespace vantor {

namespace {

http_t* ConnectToScheduler() {
  return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
}

class CupsJob : public SpoolerJob {
 public:
  CupsJob(std::string printer, http_t* job, int jobId) : printer_(std::move(printer)), job_(job), jobId_(jobId) {}
  ~CupsJob() override { Abandon(); }

  bool Write(const void* data, std::size_t length) override {
    if (!job_ || failed_) return false;
    if (length == 0) return true;
    if (cupsWriteRequestData(job_, static_cast<const char*>(data), length) != HTTP_STATUS_CONTINUE) {
      failed_ = true;
      return false;
    }
    return true;
  }

  bool PrinterExists() override {
    if (!check_) check_ = ConnectToScheduler();
    if (!check_) return false;
    // A Get-Printer-Attributes asking for the name only: the cheapest question the scheduler
    // answers with "not found" once the queue is gone.
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     printer_.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t* response = cupsDoRequest(check_, request, "/");
    const bool found = response && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    ippDelete(response);
    return found;
  }

  bool Finish() override {
    if (!job_) return false;
    const bool ok = !failed_ && cupsFinishDocument(job_, printer_.c_str()) == IPP_STATUS_OK;
    Close();
    return ok;
  }

  void Abandon() override {
    // The unfinished job is cancelled so it does not wait in the queue; the queue itself may
    // already be gone, so a failure here means nothing.
    if (job_) {
      if (!check_) check_ = ConnectToScheduler();
      if (check_) cupsCancelJob2(check_, printer_.c_str(), jobId_, 0);
    }
    Close();
  }

  int JobId() const override { return jobId_; }

 private:
  void Close() {
    if (job_) httpClose(job_);
    if (check_) httpClose(check_);
    job_ = check_ = nullptr;
  }

  std::string printer_;
  http_t* job_;
  http_t* check_ = nullptr;
  int jobId_;
  bool failed_ = false;
};

}  // namespace

bool IsSpoolerRunning() {
  http_t* http = ConnectToScheduler();
  if (!http) return false;
  httpClose(http);
  return true;
}

std::string DefaultSpoolerPrinter() {
  if (!IsSpoolerRunning()) return {};
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::string name;
  if (const cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests); dest && dest->is_default) {
    name = dest->name;
    if (dest->instance) name += std::string("/") + dest->instance;
  }
  cupsFreeDests(count, dests);
  return name;
}

std::vector<std::string> ListSpoolerPrinters() {
  std::vector<std::string> names;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    std::string name = dests[i].name;
    if (dests[i].instance) name += std::string("/") + dests[i].instance;
    names.push_back(std::move(name));
  }
  cupsFreeDests(count, dests);
  return names;
}

std::unique_ptr<SpoolerJob> StartSpoolerJob(const std::string& printer, const std::string& documentName,
                                            std::string* reason) {
  auto fail = [&](const char* what) -> std::unique_ptr<SpoolerJob> {
    if (reason) *reason = std::string(what) + ": " + cupsLastErrorString();
    return nullptr;
  };
  if (printer.empty()) return fail("no printer");
  http_t* http = ConnectToScheduler();
  if (!http) return fail("cannot reach the scheduler");
  cups_dest_t* dest = cupsGetNamedDest(http, printer.c_str(), nullptr);
  if (!dest) {
    httpClose(http);
    return fail("unknown printer");
  }
  cupsFreeDests(1, dest);
  const int jobId = cupsCreateJob(http, printer.c_str(), documentName.c_str(), 0, nullptr);
  if (jobId <= 0) {
    httpClose(http);
    return fail("cannot create the job");
  }
  if (cupsStartDocument(http, printer.c_str(), jobId, documentName.c_str(), CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    cupsCancelJob2(http, printer.c_str(), jobId, 0);
    httpClose(http);
    return fail("cannot start the document");
  }
  return std::make_unique<CupsJob>(printer, http, jobId);
}

}  // namespace vantor
