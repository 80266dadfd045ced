#include "output/PortOutput.h"

#include <algorithm>
#include <cstdio>

#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "output/ProgressDlg.h"
#include "platform/Platform.h"

namespace vantor {

namespace {

constexpr int kIdsPrint = 6;
constexpr int kIdsErrorCaption = 11;
constexpr int kIdsName = 62;
constexpr int kIdsPortLabel = 63;
constexpr int kIdsCouldNotAttach = 89;
constexpr int kIdsPrinterProblem = 162;
constexpr int kIdsPrinterErrorCaption = 163;

// PostScript end of job.
constexpr unsigned char kEndOfJob = 0x04;
// Esc and repaint are looked at this often while a wait step runs.
constexpr unsigned kPollSliceMs = 100;

// Ports the spooler would not offer here either: file ports and serial lines.
bool IsOfferedPort(const std::string& name) {
  return name.compare(0, 5, "FILE:") != 0 && name.compare(0, 3, "COM") != 0 &&
         !platform::IsSerialDevice(name);
}

// The device's own reason, when it gave one, follows the standard text.
void ShowPrinterProblem(const std::string& reason) {
  std::string text = LoadString(kIdsPrinterProblem);
  if (!reason.empty()) text += "\n(" + reason + ")";
  Ui().MessageBox(text, LoadString(kIdsPrinterErrorCaption), MessageButtons::Ok, MessageIcon::Information);
}

}  // namespace

CPortOutput::CPortOutput() { m_bAscii = 1; }

CPortOutput::~CPortOutput() { ReleaseDevice(); }

void CPortOutput::Serialize(Archive& ar) { SerializeBaseRecord(ar); }

int CPortOutput::OpenDestination(const std::string& destination) {
  m_strPort = destination;
  return OpenOutput();
}

int CPortOutput::OpenOutput() {
  ReleaseDevice();
  m_bStalled = false;
  m_hPort = platform::OpenPrinterDevice(m_strPort);
  m_bOpen = m_hPort >= 0 ? 1 : 0;
  return m_bOpen;
}

// One write: the device takes the bytes as fast as it can. While it takes none, the channel
// waits; a device that has taken nothing for one wait step and then four more counts as
// stalled. Any progress starts the count again, so a slow printer is never mistaken for a
// stalled one, and the bytes already delivered are never offered again.
CPortOutput::WriteResult CPortOutput::WriteAll(const unsigned char* data, std::size_t length,
                                              bool allowEscape, std::size_t* delivered) {
  *delivered = 0;
  const uint64_t stallAfter = static_cast<uint64_t>(m_nWaitStepMs) * (1 + kExtraWaits);
  uint64_t lastProgress = platform::MonotonicMilliseconds();
  bool lastWaitSaidReady = false;
  m_strLastError.clear();
  while (*delivered < length) {
    std::size_t n = 0;
    std::string error;
    switch (platform::WritePrinterDevice(m_hPort, data + *delivered, length - *delivered, &n, &error)) {
      case platform::DeviceWrite::Wrote:
        *delivered += n;
        if (n > 0) {
          lastProgress = platform::MonotonicMilliseconds();
          lastWaitSaidReady = false;
          m_strLastError.clear();
          continue;
        }
        break;
      case platform::DeviceWrite::Busy:
        break;
      case platform::DeviceWrite::Gone:
        m_strLastError = error;
        return WriteResult::Stalled;  // nothing will take these bytes: tell the user
      case platform::DeviceWrite::Failed:
        // An error the device may recover from (out of paper, no space): retried like a busy
        // device, after a pause, until it has lasted as long as a stall.
        m_strLastError = error;
        lastWaitSaidReady = true;
        break;
    }
    const uint64_t idle = platform::MonotonicMilliseconds() - lastProgress;
    if (idle >= stallAfter) return WriteResult::Stalled;
    // Wait in short slices so Esc and repaints are handled meanwhile. Some printer drivers
    // report "ready" while still refusing bytes; after such an answer just sleep the slice
    // instead of spinning.
    const unsigned slice = static_cast<unsigned>(std::min<uint64_t>(kPollSliceMs, stallAfter - idle));
    if (lastWaitSaidReady) {
      platform::SleepMilliseconds(slice);
      lastWaitSaidReady = false;
    } else {
      const platform::DeviceWait w = platform::WaitPrinterDevice(m_hPort, slice);
      if (w == platform::DeviceWait::Failed) return WriteResult::Failed;
      lastWaitSaidReady = w == platform::DeviceWait::Ready;
    }
    Ui().PumpEvents();
    if (allowEscape && IsEscapePending()) return WriteResult::Escaped;
  }
  return WriteResult::Done;
}

int CPortOutput::WriteOutput(const void* data, int length, CProgressDlg* progress) {
  if (length <= 0) return 1;
  if (m_hPort < 0) {
    if (progress) progress->SetAbort(1);
    return 0;
  }
  std::size_t delivered = 0;
  const WriteResult result =
      WriteAll(static_cast<const unsigned char*>(data), static_cast<std::size_t>(length), true, &delivered);
  switch (result) {
    case WriteResult::Done:
      return 1;
    case WriteResult::Stalled:
      m_bStalled = true;
      ShowPrinterProblem(m_strLastError);
      if (progress) progress->SetAbort(1);
      m_bCancelled = 1;
      return 0;
    case WriteResult::Escaped:
      if (progress) progress->SetAbort(1);
      return 0;
    case WriteResult::Failed:
      break;
  }
  // Offering the same bytes again would duplicate the part already delivered, so a failure in
  // the middle of a buffer ends the job; otherwise the user's Esc decides.
  if (progress) progress->SetAbort(delivered > 0 ? 1 : (IsEscapePending() ? 1 : 0));
  return 0;
}

void CPortOutput::CloseOutput() {
  if (m_hPort >= 0) {
    // The end-of-job byte gets the same bounded wait as any write (Esc does not skip it),
    // except after a stall the user has been told about: then it is offered once.
    std::size_t delivered = 0;
    if (m_bStalled)
      platform::WritePrinterDevice(m_hPort, &kEndOfJob, 1, &delivered);
    else
      WriteAll(&kEndOfJob, 1, false, &delivered);
  }
  ReleaseDevice();
  m_bOpen = 0;
}

void CPortOutput::ReleaseDevice() {
  if (m_hPort >= 0) platform::ClosePrinterDevice(m_hPort);
  m_hPort = -1;
}

int CPortOutput::SetPort(const char* port) {
  m_bAscii = 1;
  return CBaseOutput::SetPort(port);
}

void CPortOutput::GetOutputName(std::string& out) { LoadOutputName(out); }
short CPortOutput::GetOutputNameId() { return kIdsName; }
void CPortOutput::GetPortLabel(std::string& out) { out = LoadString(kIdsPortLabel); }
void CPortOutput::GetActionLabel(std::string& out) { out = LoadString(kIdsPrint); }

void CPortOutput::GetPorts(std::vector<std::string>& out) {
  out.clear();
  for (const std::string& device : platform::ListPrinterDevices())
    if (IsOfferedPort(device)) out.push_back(device);
  // A device the user named (a FIFO, a printer elsewhere in /dev) stays in the list.
  if (!m_strSelectedPort.empty() && IsOfferedPort(m_strSelectedPort) &&
      std::find(out.begin(), out.end(), m_strSelectedPort) == out.end())
    out.push_back(m_strSelectedPort);
}

void CPortOutput::ReportOpenError() {
  std::string text = LoadString(kIdsCouldNotAttach) + " " + m_strPort + ".";
  // No port chosen (the machine offers none): say so rather than name an empty port.
  if (m_strPort.empty())
    text = "No local printer port is chosen: this machine offers none (no printer device such as /dev/usb/lp0).";
  Ui().MessageBox(text, LoadString(kIdsErrorCaption), MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace vantor
