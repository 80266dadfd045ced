// The print spooler on Windows: printers are the spooler's local and connected printers, a job
// is one RAW document (OpenPrinter, StartDocPrinter, StartPagePrinter, WritePrinter, and their
// closing calls). GetPrinter on the open handle asks whether the printer is still there.
#include <windows.h>
#include <winspool.h>

#include <vector>

#include "output/Spooler.h"
#include "platform/win32/WinText.h"

namespace vantor {

namespace {

using platform::SystemMessage;
using platform::Utf8;
using platform::Wide;

// Owns an open printer handle whose document and page are already started. A null printer_ means
// the job is over: Finish and Abandon both close the handle and clear it, so whichever runs second
// finds nothing to do, and the destructor abandons a job that was never finished.
class WinspoolJob : public SpoolerJob {
 public:
  WinspoolJob(HANDLE printer, int jobId) : printer_(printer), jobId_(jobId) {}
  ~WinspoolJob() override { Abandon(); }

  // Sends the bytes in pieces of at most 1 MiB, which also keeps each length within a DWORD: 2.5
  // MiB goes out as 1, 1 and 0.5 MiB when each piece is taken whole. A call that reports success
  // but takes 0 bytes counts as a failure, or the loop would never end.
  bool Write(const void* data, std::size_t length) override {
    if (!printer_ || failed_) return false;
    const auto* bytes = static_cast<const BYTE*>(data);
    while (length > 0) {
      const DWORD chunk = static_cast<DWORD>(length > (1u << 20) ? (1u << 20) : length);
      DWORD written = 0;
      if (!::WritePrinter(printer_, const_cast<BYTE*>(bytes), chunk, &written) || written == 0) {
        failed_ = true;
        return false;
      }
      // Advances by what was accepted, not by the chunk, so a partial write resumes at the first
      // unsent byte.
      bytes += written;
      length -= written;
    }
    return true;
  }

  bool PrinterExists() override {
    if (!printer_) return false;
    DWORD needed = 0;
    ::GetPrinterW(printer_, 2, nullptr, 0, &needed);
    // The first call has no buffer and is expected to fail; it only yields the size. A size of 0
    // means the query itself failed.
    if (needed == 0) return false;
    std::vector<BYTE> info(needed);
    return ::GetPrinterW(printer_, 2, info.data(), needed, &needed) != 0;
  }

  bool Finish() override {
    if (!printer_) return false;
    // Both results are stored before they are combined, so a failed page end does not skip ending
    // the document.
    const bool pageEnded = ::EndPagePrinter(printer_) != 0;
    const bool docEnded = ::EndDocPrinter(printer_) != 0;
    ::ClosePrinter(printer_);
    printer_ = nullptr;
    return !failed_ && pageEnded && docEnded;
  }

  void Abandon() override {
    if (!printer_) return;
    // The unfinished document is deleted so it does not print half.
    ::SetJobW(printer_, static_cast<DWORD>(jobId_), 0, nullptr, JOB_CONTROL_DELETE);
    ::EndPagePrinter(printer_);
    ::EndDocPrinter(printer_);
    ::ClosePrinter(printer_);
    printer_ = nullptr;
  }

  int JobId() const override { return jobId_; }

 private:
  HANDLE printer_;
  int jobId_;
  // Stays set after the first failed write: later writes are refused and Finish returns false.
  bool failed_ = false;
};

}  // namespace

bool IsSpoolerRunning() {
  // The print spooler service answers the printer enumeration; a stopped service fails it.
  DWORD needed = 0, count = 0;
  // With no buffer the call succeeds only when there is nothing to list; "buffer too small" means
  // printers were found. Both are answers from a running service.
  return ::EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count) ||
         ::GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

std::string DefaultSpoolerPrinter() {
  DWORD size = 0;
  ::GetDefaultPrinterW(nullptr, &size);
  if (size == 0) return {};
  std::wstring name(size, L'\0');
  if (!::GetDefaultPrinterW(name.data(), &size)) return {};
  // The reported size counts the terminating null: a three-letter name gives 4 and is cut back to
  // 3.
  name.resize(size > 0 ? size - 1 : 0);
  return Utf8(name);
}

std::vector<std::string> ListSpoolerPrinters() {
  std::vector<std::string> names;
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  DWORD needed = 0, count = 0;
  ::EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
  if (needed == 0) return names;
  // Holds the PRINTER_INFO_4W array and also the strings its pointers lead to, so it must outlive
  // the loop below.
  std::vector<BYTE> buffer(needed);
  if (!::EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &count)) return names;
  const auto* printers = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i)
    if (printers[i].pPrinterName) names.push_back(Utf8(printers[i].pPrinterName));
  return names;
}

std::unique_ptr<SpoolerJob> StartSpoolerJob(const std::string& printer, const std::string& documentName,
                                            std::string* reason) {
  auto fail = [&](const char* what, HANDLE open) -> std::unique_ptr<SpoolerJob> {
    // Read first, because ClosePrinter and the text building may change the thread's last error.
    const DWORD code = ::GetLastError();
    if (reason) *reason = std::string(what) + ": " + SystemMessage(code);
    if (open) ::ClosePrinter(open);
    return nullptr;
  };
  if (printer.empty()) {
    if (reason) *reason = "no printer";
    return nullptr;
  }
  std::wstring name = Wide(printer);
  HANDLE handle = nullptr;
  if (!::OpenPrinterW(name.data(), &handle, nullptr)) return fail("unknown printer", nullptr);
  std::wstring document = Wide(documentName);
  std::wstring dataType = L"RAW";
  DOC_INFO_1W info{};
  info.pDocName = document.data();
  info.pOutputFile = nullptr;
  info.pDatatype = dataType.data();
  const DWORD jobId = ::StartDocPrinterW(handle, 1, reinterpret_cast<BYTE*>(&info));
  if (jobId == 0) return fail("cannot start the document", handle);
  if (!::StartPagePrinter(handle)) {
    // EndDocPrinter may overwrite the error, so it is saved and put back for fail to read.
    const DWORD code = ::GetLastError();
    ::EndDocPrinter(handle);
    ::SetLastError(code);
    return fail("cannot start the page", handle);
  }
  // From here the job owns the handle; the earlier failures close it through fail.
  return std::make_unique<WinspoolJob>(handle, static_cast<int>(jobId));
}

}  // namespace vantor
