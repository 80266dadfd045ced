#include "output/FileOutput.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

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

namespace fs = std::filesystem;

// Regular files (and paths that do not exist yet) are written through a temporary file;
// devices and pipes directly.
bool WritesThroughTemporary(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  return !fs::exists(st) || fs::is_regular_file(st);
}

// Creates a fresh temporary file beside `target`; never opens an existing one.
std::FILE* CreateTemporaryBeside(const std::string& target, std::string* tempPath) {
  std::random_device seed;
  std::mt19937 gen(seed());
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::string candidate = target + ".part" + std::to_string(gen() % 1000000);
    if (std::FILE* f = std::fopen(candidate.c_str(), "wbx")) {
      *tempPath = candidate;
      return f;
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

}  // namespace

CFileOutput::~CFileOutput() {
  // A channel destroyed while open keeps nothing half-written.
  if (m_file) Discard();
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

  m_strFileName = *chosen;
  m_bFailed = false;
  m_strOpenPath = *chosen;
  errno = 0;
  if (WritesThroughTemporary(m_strOpenPath)) {
    m_file = CreateTemporaryBeside(m_strOpenPath, &m_strWritePath);
  } else {
    m_strWritePath = m_strOpenPath;
    m_file = std::fopen(m_strWritePath.c_str(), "wb");
  }
  if (!m_file) {
    const std::string reason = errno ? std::strerror(errno) : "unknown error";
    Ui().MessageBox(LoadString(kIdsCannotCreate) + " " + m_strOpenPath + ": " + reason + ".",
                    LoadString(kIdsErrorCaption), MessageButtons::Ok, MessageIcon::Warning);
    m_bCancelled = 1;  // already told the user
    m_bOpen = 0;
    return 0;
  }
  m_bOpen = 1;
  return 1;
}

int CFileOutput::WriteOutput(const void* data, int length, CProgressDlg* progress) {
  if (length <= 0) return 1;
  if (!m_file || m_bFailed) {
    if (progress) progress->SetAbort(1);
    return 0;
  }
  const std::size_t n = static_cast<std::size_t>(length);
  // Flushing each buffer makes a full disk show up at the write that hit it.
  if (std::fwrite(data, 1, n, m_file) != n || std::fflush(m_file) != 0) {
    m_bFailed = true;
    ReportWriteError(std::strerror(errno));
    // Waiting cannot cure a file system error: ask the job to stop.
    if (progress) progress->SetAbort(1);
    return 0;
  }
  return 1;
}

bool CFileOutput::CloseStream(std::string* reason) {
  if (!m_file) return true;
  errno = 0;
  const bool ok = std::fclose(m_file) == 0;
  if (!ok && reason) *reason = errno ? std::strerror(errno) : "unknown error";
  m_file = nullptr;
  return ok;
}

void CFileOutput::CloseOutput() {
  if (!m_bOpen) return;
  std::string reason;
  const bool closed = CloseStream(&reason);
  m_bOpen = 0;
  if (!closed && !m_bFailed) {
    m_bFailed = true;
    ReportWriteError(reason);
  }
  if (m_bFailed) {
    RemovePartial();
    return;
  }
  if (m_strWritePath != m_strOpenPath) {
    std::error_code ec;
    fs::rename(m_strWritePath, m_strOpenPath, ec);
    if (ec) {
      ReportWriteError(ec.message());
      RemovePartial();
    }
  }
}

void CFileOutput::Discard() {
  if (!m_bOpen) return;
  CloseStream(nullptr);
  m_bOpen = 0;
  RemovePartial();
}

// Removes the temporary file; a device or pipe written directly is left alone.
void CFileOutput::RemovePartial() {
  if (m_strWritePath.empty() || m_strWritePath == m_strOpenPath) return;
  std::error_code ec;
  fs::remove(m_strWritePath, ec);
  m_strWritePath.clear();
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
