#include "output/FileOutput.h"

#include <algorithm>

#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "output/ProgressDlg.h"

namespace vantor {

namespace {

constexpr int kIdsName = 2;
constexpr int kIdsAscii85 = 3;
constexpr int kIdsPortLabel = 4;
constexpr int kIdsSave = 7;
constexpr int kIdsFilter = 9;
constexpr int kIdsDefaultExtension = 10;
constexpr int kIdsErrorCaption = 11;
constexpr int kIdsBinary = 28;
constexpr int kIdsCannotCreate = 61000;
constexpr int kIdsCannotWrite = 61001;

// Cancel and repaint are looked at this often while a FIFO or device waits.
constexpr unsigned kPollSliceMs = 100;

}  // namespace

CFileOutput::~CFileOutput() {
  // A channel destroyed while open keeps nothing half-written.
  DropOutput();
}

void CFileOutput::Serialize(Archive& ar) { SerializeBaseRecord(ar); }

int CFileOutput::OpenOutput() {
  Discard();  // a job left open is not kept half-written
  SaveFileRequest request;
  request.initialName = m_strFileName;
  request.defaultExtension = LoadString(kIdsDefaultExtension);
  request.filter = LoadString(kIdsFilter);
  std::optional<std::string> chosen = Ui().GetSaveFileName(request);
  if (!chosen) return 0;  // the user cancelled: nothing is printed and nothing is said

  // The name is taken exactly as given: blanks around it are part of it.
  m_strFileName = *chosen;
  m_bFailed = false;
  m_strOpenPath = *chosen;
  m_strTempPath.clear();
  std::string reason;
  if (const std::optional<platform::OutputTarget> target = platform::ResolveOutputTarget(m_strOpenPath, &reason)) {
    m_target = *target;
    m_hFile = target->inPlace ? OpenInPlace(&reason)
                              : platform::CreateOutputTemporary(*target, &m_strTempPath, &reason);
  }
  if (m_hFile < 0) {
    if (!reason.empty())
      Ui().MessageBox(LoadString(kIdsCannotCreate) + " " + m_strOpenPath + ": " + reason + ".",
                      LoadString(kIdsErrorCaption), MessageButtons::Ok, MessageIcon::Warning);
    m_bCancelled = 1;  // already told the user, or the user cancelled the wait
    m_bOpen = 0;
    return 0;
  }
  m_bOpen = 1;
  return 1;
}

int CFileOutput::OpenInPlace(std::string* reason) {
  for (;;) {
    int handle = -1;
    switch (platform::OpenOutputInPlace(m_target.path, &handle, reason)) {
      case platform::InPlaceOpen::Opened: return handle;
      case platform::InPlaceOpen::Failed: return -1;
      case platform::InPlaceOpen::NoReader: break;
    }
    // A FIFO nobody reads yet: wait for its reader until the user cancels.
    platform::SleepMilliseconds(kPollSliceMs);
    if (UserCancels()) {
      reason->clear();
      return -1;
    }
  }
}

int CFileOutput::WriteOutput(const void* data, int length, CProgressDlg* progress) {
  if (length <= 0) return 1;
  if (m_hFile < 0 || m_bFailed) {
    if (progress) progress->SetAbort(1);
    return 0;
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  const std::size_t total = static_cast<std::size_t>(length);
  while (done < total) {
    std::size_t n = 0;
    std::string reason;
    switch (platform::WritePrinterDevice(m_hFile, bytes + done, total - done, &n, &reason)) {
      case platform::DeviceWrite::Wrote:
        done += n;
        if (n > 0) continue;
        break;
      case platform::DeviceWrite::Busy:
        break;
      case platform::DeviceWrite::Gone:
        reason = "the reader went away";
        [[fallthrough]];
      case platform::DeviceWrite::Failed:
        // Waiting cannot cure a file system error or a pipe nobody reads: the job stops.
        m_bFailed = true;
        ReportWriteError(reason);
        if (progress) progress->SetAbort(1);
        return 0;
    }
    // A pipe or FIFO whose reader is slow, or stopped reading: wait, and let the user cancel.
    platform::WaitPrinterDevice(m_hFile, kPollSliceMs);
    if (UserCancels()) {
      if (progress) progress->SetAbort(1);
      return 0;
    }
  }
  return 1;
}

void CFileOutput::CloseOutput() {
  if (!m_bOpen) return;
  m_bOpen = 0;
  if (m_bFailed) {
    DropOutput();
    return;
  }
  if (m_strTempPath.empty()) {
    platform::ClosePrinterDevice(m_hFile);
    m_hFile = -1;
    return;
  }
  std::string reason;
  const bool committed = platform::CommitOutputTemporary(m_hFile, m_strTempPath, m_target, &reason);
  m_hFile = -1;
  m_strTempPath.clear();
  if (!committed) {
    m_bFailed = true;
    ReportWriteError(reason);
  }
}

void CFileOutput::Discard() {
  if (!m_bOpen) return;
  m_bOpen = 0;
  DropOutput();
}

// A device or pipe written in place keeps what it was given; a temporary file goes.
void CFileOutput::DropOutput() {
  if (m_hFile >= 0) platform::ClosePrinterDevice(m_hFile);
  m_hFile = -1;
  if (!m_strTempPath.empty()) platform::RemoveFile(m_strTempPath);
  m_strTempPath.clear();
}

void CFileOutput::ReportWriteError(const std::string& reason) {
  Ui().MessageBox(LoadString(kIdsCannotWrite) + " " + m_strOpenPath + ": " + reason + ".",
                  LoadString(kIdsErrorCaption), MessageButtons::Ok, MessageIcon::Warning);
  m_bCancelled = 1;
}

int CFileOutput::SetPort(const char* port) {
  CBaseOutput::SetPort(port);
  m_bAscii = m_strPort == LoadString(kIdsAscii85) ? 1 : 0;
  return 1;
}

void CFileOutput::GetOutputName(std::string& out) { LoadOutputName(out); }
short CFileOutput::GetOutputNameId() { return kIdsName; }
void CFileOutput::GetPortLabel(std::string& out) { out = LoadString(kIdsPortLabel); }
void CFileOutput::GetActionLabel(std::string& out) { out = LoadString(kIdsSave); }

void CFileOutput::GetPorts(std::vector<std::string>& out) {
  out.clear();
  out.push_back(LoadString(kIdsAscii85));
  out.push_back(LoadString(kIdsBinary));
}

void CFileOutput::ReportOpenError() {}

}  // namespace vantor
