/*
 * Supplies the behaviour a channel gets when it does not override an operation: opening and
 * writing report failure, discarding does nothing. It also keeps the saved record and one host
 * abort check, which every channel shares and UserCancels polls while a channel waits.
 */
#include "output/BaseOutput.h"

#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "output/ProgressDlg.h"

namespace vantor {

namespace {
constexpr int kIdsErrorCaption = 11;
constexpr int kIdsCouldNotOpen = 108;
// A function-local static is built on first use, so the check can be installed or polled
// regardless of static initialisation order.
std::function<bool()>& HostAbortCheck() {
  static std::function<bool()> check;
  return check;
}
}  // namespace

CBaseOutput::~CBaseOutput() = default;

void CBaseOutput::SetHostAbortCheck(std::function<bool()> check) { HostAbortCheck() = std::move(check); }

bool CBaseOutput::UserCancels() {
  Ui().PumpEvents();
  const std::function<bool()>& hostAbort = HostAbortCheck();
  // An empty check is skipped because calling an empty std::function throws. Esc is looked at only
  // when the host has not already asked to stop.
  return (hostAbort && hostAbort()) || IsEscapePending();
}

void CBaseOutput::Serialize(Archive& ar) { SerializeBaseRecord(ar); }

void CBaseOutput::SerializeBaseRecord(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteU16(kRecordVersion);
    ar.WriteString(m_strFileName);
    ar.WriteString(m_strPort);
    ar.WriteString(m_strSelectedPort);
    ar.WriteI32(m_bAscii);
    return;
  }
  // Read into locals first so a truncated record leaves the channel as it was.
  const uint16_t version = ar.ReadU16();
  // The strings carry no tags, so they must be read in the order they were written.
  std::string fileName = ar.ReadString();
  std::string port = ar.ReadString();
  std::string selected = ar.ReadString();
  // A version 2 record has no flag: the current value stays, and no bytes belonging to whatever
  // follows are consumed.
  int ascii = m_bAscii;
  if (version >= 3) ascii = ar.ReadI32();
  m_strFileName = std::move(fileName);
  m_strPort = std::move(port);
  m_strSelectedPort = std::move(selected);
  m_bAscii = ascii;
}

int CBaseOutput::OpenDestination(const std::string&) { return 0; }
int CBaseOutput::OpenOutput() { return 0; }
int CBaseOutput::WriteOutput(const void*, int, CProgressDlg*) { return 0; }
void CBaseOutput::CloseOutput() { m_bOpen = 0; }

int CBaseOutput::SetPort(const char* port) {
  // Null becomes an empty name, since a std::string cannot be assigned from a null pointer.
  m_strPort = port ? port : "";
  m_strSelectedPort = m_strPort;
  return 1;
}

void CBaseOutput::GetOutputName(std::string&) {}
short CBaseOutput::GetOutputNameId() { return 0; }
void CBaseOutput::GetPortLabel(std::string&) {}
void CBaseOutput::GetActionLabel(std::string&) {}
void CBaseOutput::GetPorts(std::vector<std::string>& out) { out.clear(); }
int CBaseOutput::IsOpen() { return m_bOpen; }
int CBaseOutput::IsAscii() { return m_bAscii; }
int CBaseOutput::IsAvailable() { return 1; }
int CBaseOutput::IsCancelled() { return m_bCancelled; }
void CBaseOutput::ClearCancelled() { m_bCancelled = 0; }

void CBaseOutput::ReportOpenError() {
  Ui().MessageBox(LoadString(kIdsCouldNotOpen), LoadString(kIdsErrorCaption), MessageButtons::Ok,
                  MessageIcon::Warning);
}

void CBaseOutput::Discard() {}

void CBaseOutput::LoadOutputName(std::string& out) { out = LoadString(GetOutputNameId()); }

}  // namespace vantor
