// The print spooler on CUPS: printers are the CUPS destinations, a job is one raw document
// streamed over its own connection to the scheduler (cupsCreateJob, cupsStartDocument,
// cupsWriteRequestData, cupsFinishDocument). A second connection asks whether the printer
// still exists while the document is being streamed on the first. libcups is loaded on the
// first call (CupsLibrary.h).
//
// A destination "QUEUE/INSTANCE" (made with lpoptions -p QUEUE/INSTANCE) is the queue QUEUE
// with the instance's saved options: jobs go to QUEUE and carry those options.
#include "output/CupsLibrary.h"
#include "output/Spooler.h"

namespace vantor {

namespace {

http_t* ConnectToScheduler(const CupsApi& cups) {
  return cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC, cups.cupsEncryption(), 1, 30000,
                           nullptr);
}

class CupsJob : public SpoolerJob {
 public:
  CupsJob(const CupsApi& cups, std::string queue, http_t* job, int jobId)
      : cups_(cups), queue_(std::move(queue)), job_(job), jobId_(jobId) {}
  ~CupsJob() override { Abandon(); }

  bool Write(const void* data, std::size_t length) override {
    if (!job_ || failed_) return false;
    if (length == 0) return true;
    if (cups_.cupsWriteRequestData(job_, static_cast<const char*>(data), length) != HTTP_STATUS_CONTINUE) {
      failed_ = true;
      return false;
    }
    return true;
  }

  bool PrinterExists() override {
    if (!check_) check_ = ConnectToScheduler(cups_);
    if (!check_) return false;
    // A Get-Printer-Attributes asking for the name only: the cheapest question the scheduler
    // answers with "not found" once the queue is gone.
    char uri[HTTP_MAX_URI];
    cups_.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                           queue_.c_str());
    ipp_t* request = cups_.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups_.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    cups_.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                       "printer-name");
    ipp_t* response = cups_.cupsDoRequest(check_, request, "/");
    const bool found = response && cups_.ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    cups_.ippDelete(response);
    return found;
  }

  bool Finish() override {
    if (!job_) return false;
    const bool ok = !failed_ && cups_.cupsFinishDocument(job_, queue_.c_str()) == IPP_STATUS_OK;
    Close();
    return ok;
  }

  void Abandon() override {
    // The unfinished job is cancelled so it does not wait in the queue; the queue itself may
    // already be gone, so a failure here means nothing.
    if (job_) {
      if (!check_) check_ = ConnectToScheduler(cups_);
      if (check_) cups_.cupsCancelJob2(check_, queue_.c_str(), jobId_, 0);
    }
    Close();
  }

  int JobId() const override { return jobId_; }

 private:
  void Close() {
    if (job_) cups_.httpClose(job_);
    if (check_) cups_.httpClose(check_);
    job_ = check_ = nullptr;
  }

  const CupsApi& cups_;
  std::string queue_;
  http_t* job_;
  http_t* check_ = nullptr;
  int jobId_;
  bool failed_ = false;
};

}  // namespace

bool IsSpoolerRunning() {
  const CupsApi* cups = LoadCups();
  if (!cups) return false;
  http_t* http = ConnectToScheduler(*cups);
  if (!http) return false;
  cups->httpClose(http);
  return true;
}

std::string DefaultSpoolerPrinter() {
  if (!IsSpoolerRunning()) return {};
  const CupsApi* cups = LoadCups();
  cups_dest_t* dests = nullptr;
  const int count = cups->cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::string name;
  if (const cups_dest_t* dest = cups->cupsGetDest(nullptr, nullptr, count, dests); dest && dest->is_default) {
    name = dest->name;
    if (dest->instance) name += std::string("/") + dest->instance;
  }
  cups->cupsFreeDests(count, dests);
  return name;
}

std::vector<std::string> ListSpoolerPrinters() {
  std::vector<std::string> names;
  const CupsApi* cups = LoadCups();
  if (!cups) return names;
  cups_dest_t* dests = nullptr;
  const int count = cups->cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    std::string name = dests[i].name;
    if (dests[i].instance) name += std::string("/") + dests[i].instance;
    names.push_back(std::move(name));
  }
  cups->cupsFreeDests(count, dests);
  return names;
}

std::unique_ptr<SpoolerJob> StartSpoolerJob(const std::string& printer, const std::string& documentName,
                                            std::string* reason) {
  std::string why;
  const CupsApi* cups = LoadCups(&why);
  if (!cups) {
    if (reason) *reason = why;
    return nullptr;
  }
  auto fail = [&](const char* what) -> std::unique_ptr<SpoolerJob> {
    if (reason) *reason = std::string(what) + ": " + cups->cupsLastErrorString();
    return nullptr;
  };
  // "QUEUE/INSTANCE": the job goes to the queue, with the instance's options.
  const std::size_t slash = printer.find('/');
  const std::string queue = printer.substr(0, slash);
  const std::string instance = slash == std::string::npos ? std::string() : printer.substr(slash + 1);
  if (queue.empty()) return fail("no printer");
  http_t* http = ConnectToScheduler(*cups);
  if (!http) return fail("cannot reach the scheduler");
  cups_dest_t* dest = cups->cupsGetNamedDest(http, queue.c_str(), instance.empty() ? nullptr : instance.c_str());
  if (!dest || (!instance.empty() && (!dest->instance || instance != dest->instance))) {
    if (dest) cups->cupsFreeDests(1, dest);
    cups->httpClose(http);
    return fail("unknown printer");
  }
  const int jobId = cups->cupsCreateJob(http, queue.c_str(), documentName.c_str(), dest->num_options, dest->options);
  cups->cupsFreeDests(1, dest);
  if (jobId <= 0) {
    cups->httpClose(http);
    return fail("cannot create the job");
  }
  if (cups->cupsStartDocument(http, queue.c_str(), jobId, documentName.c_str(), CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    cups->cupsCancelJob2(http, queue.c_str(), jobId, 0);
    cups->httpClose(http);
    return fail("cannot start the document");
  }
  return std::make_unique<CupsJob>(*cups, queue, http, jobId);
}

}  // namespace vantor
