#include "output/PrinterOutput.h"

#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "output/ProgressDlg.h"

namespace vantor {

namespace {

constexpr int kIdsPrint = 6;
constexpr int kIdsErrorCaption = 11;
constexpr int kIdsName = 64;
constexpr int kIdsPortLabel = 65;
constexpr int kIdsCouldNotConnect = 90;
constexpr int kIdsPrinterProblem = 162;
constexpr int kIdsPrinterErrorCaption = 163;

constexpr unsigned char kEndOfJob = 0x04;
constexpr const char* kDocumentName = "My Document";

}  // namespace

CPrinterOutput::CPrinterOutput() { m_bAscii = 1; }

CPrinterOutput::~CPrinterOutput() {
  // Destroyed while open: the document is dropped rather than printed half.
  if (m_hPrinter) m_hPrinter->Abandon();
}

void CPrinterOutput::Serialize(Archive& ar) { SerializeBaseRecord(ar); }

int CPrinterOutput::OpenDestination(const std::string& destination) {
  m_strPort = destination;
  return OpenOutput();
}

int CPrinterOutput::OpenOutput() {
  m_bOpen = 0;
  if (m_hPrinter) m_hPrinter->Abandon();
  m_hPrinter = StartSpoolerJob(m_strPort, kDocumentName);
  if (!m_hPrinter) return 0;
  m_bOpen = 1;
  return 1;
}

// A failed write leaves the channel closed; the same bytes cannot be offered again, so the job
// is asked to stop and the user is told once.
void CPrinterOutput::Fail(CProgressDlg* progress) {
  if (!m_bCancelled)
    Ui().MessageBox(LoadString(kIdsPrinterProblem), LoadString(kIdsPrinterErrorCaption), MessageButtons::Ok,
                    MessageIcon::Information);
  m_bCancelled = 1;
  if (progress) progress->SetAbort(1);
}

int CPrinterOutput::WriteOutput(const void* data, int length, CProgressDlg* progress) {
  if (length <= 0) return 1;
  if (!m_bOpen || !m_hPrinter) {
    Fail(progress);
    return 0;
  }
  // A document that lost bytes, or whose queue is gone, cannot complete: it is cancelled in
  // the spooler rather than finished half.
  if (!m_hPrinter->Write(data, static_cast<std::size_t>(length)) || !m_hPrinter->PrinterExists()) {
    Discard();
    Fail(progress);
    return 0;
  }
  return 1;
}

// A cancelled or failed job is cancelled in the spooler, so nothing of it prints.
void CPrinterOutput::Discard() {
  if (m_hPrinter) m_hPrinter->Abandon();
  m_hPrinter.reset();
  m_bOpen = 0;
}

void CPrinterOutput::CloseOutput() {
  if (!m_bOpen) return;
  if (m_hPrinter) {
    // Each step runs even when the one before failed; nothing here is reported.
    m_hPrinter->Write(&kEndOfJob, 1);
    m_hPrinter->Finish();
    m_hPrinter.reset();
  }
  m_bOpen = 0;
}

int CPrinterOutput::SetPort(const char* port) {
  m_bAscii = 1;
  return CBaseOutput::SetPort(port);
}

void CPrinterOutput::GetOutputName(std::string& out) { LoadOutputName(out); }
short CPrinterOutput::GetOutputNameId() { return kIdsName; }
void CPrinterOutput::GetPortLabel(std::string& out) { out = LoadString(kIdsPortLabel); }
void CPrinterOutput::GetActionLabel(std::string& out) { out = LoadString(kIdsPrint); }

void CPrinterOutput::GetPorts(std::vector<std::string>& out) { out = ListSpoolerPrinters(); }

void CPrinterOutput::ReportOpenError() {
  // Say what is wrong and what to do, where "Could Not Connect to ." would say neither.
  std::string text = LoadString(kIdsCouldNotConnect) + " " + m_strPort + ".";
  if (!IsSpoolerRunning())
    text = "The print system is not running: the printer " + (m_strPort.empty() ? std::string("queue") : m_strPort) +
           " cannot be reached.\nStart the CUPS scheduler (cupsd), or print to a PostScript file.";
  else if (m_strPort.empty())
    text = "No printer is installed in the print system.\nAdd a printer queue (lpadmin), or print to a PostScript file.";
  Ui().MessageBox(text, LoadString(kIdsErrorCaption), MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace vantor
