#include "output/SocketOutput.h"

#include <algorithm>
#include <cstring>

#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "output/PrinterListDlg.h"
#include "output/PrinterListEntryDlg.h"
#include "output/ProgressDlg.h"
#include "output/SocketConnectDlg.h"
#include "output/SocketLibrary.h"
#include "platform/Platform.h"

namespace vantor {
namespace {

constexpr int kIdsNetworkName = 5;
constexpr int kIdsPrint = 6;
constexpr int kIdsPortLabel = 8;
constexpr int kIdsErrorCaption = 11;
constexpr int kIdsCouldNotConnect = 88;
constexpr int kIdsSeparator = 93;
constexpr int kIdsEditPrinters = 94;
constexpr int kIdsConnecting = 95;
constexpr int kIdsWaitingFor = 13209;
constexpr int kIdsPrinterErrorMarker = 57346;
constexpr int kIdsPrinterErrorCaption = 57347;
constexpr int kIdsPrinterError = 57348;
constexpr int kIdsConnectionLost = 57370;
constexpr int kIdsPrinterBusy = 57390;
constexpr int kIdsPrinterSilent = 57391;

// What a printer's own report of a failure contains ("%%[ PrinterError: ... ]%%").
constexpr const char* kPrinterErrorWord = "PrinterError";
// The end of the printer's reply kept for the user, at most.
constexpr std::size_t kMaxClosingReply = 4096;

// The cancel checks inside one wait are this far apart.
constexpr unsigned kPollSliceMs = 100;

// The printer's text as a status line: up to the first NUL, control characters as blanks.
std::string Printable(const char* bytes, int count) {
  std::string text(bytes, static_cast<std::size_t>(std::max(count, 0)));
  text = text.substr(0, text.find('\0'));
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') c = ' ';
  return text;
}

}  // namespace

CSocketOutput::CSocketOutput() {
  m_bAscii = 0;
  m_pDataSocket = MakeSocket(ostsock::kAfInet, ostsock::kSockStream, ostsock::kIpProtoTcp);
  if (m_pDataSocket) m_pDataSocket->SetTimeOut(kDataTimeOut);
  m_pStatusSocket = MakeSocket(ostsock::kAfInet, ostsock::kSockDgram, ostsock::kIpProtoUdp);
  if (m_pStatusSocket) m_pStatusSocket->SetTimeOut(kStatusTimeOut);
}

CSocketOutput::~CSocketOutput() {
  ReleaseSocket(m_pStatusSocket);
  ReleaseSocket(m_pDataSocket);
}

// The record is the printer list only: the selection is not kept, so the port combo selects
// the first printer after loading.
void CSocketOutput::Serialize(Archive& ar) {
  m_nIndex = -1;
  if (ar.IsStoring()) {
    ar.WriteStringArray(m_names);
    ar.WriteStringArray(m_addresses);
    return;
  }
  std::vector<std::string> names = ar.ReadStringArray();
  std::vector<std::string> addresses = ar.ReadStringArray();
  // The arrays are parallel: a damaged record must not leave a name without an address.
  addresses.resize(names.size());
  m_names = std::move(names);
  m_addresses = std::move(addresses);
}

void CSocketOutput::SetPrinters(std::vector<std::string> names, std::vector<std::string> addresses) {
  addresses.resize(names.size());
  m_names = std::move(names);
  m_addresses = std::move(addresses);
  m_nIndex = -1;
}

int CSocketOutput::SetPort(const char* port) {
  const std::string text = port ? port : "";
  if (text == LoadString(kIdsSeparator)) return 0;
  if (text == LoadString(kIdsEditPrinters)) {
    CSocketPrintersDlg dialog(m_names, m_addresses);
    Ui().RunModal(dialog);
    // The list may have shrunk under the selection.
    if (m_nIndex >= static_cast<int>(m_names.size())) m_nIndex = static_cast<int>(m_names.size()) - 1;
    return 0;
  }
  const auto found = std::find(m_names.begin(), m_names.end(), text);
  m_nIndex = found != m_names.end() ? static_cast<int>(found - m_names.begin()) : static_cast<int>(m_names.size()) - 1;
  m_bAscii = 0;
  return CBaseOutput::SetPort(port);
}

void CSocketOutput::GetOutputName(std::string& out) { LoadOutputName(out); }
short CSocketOutput::GetOutputNameId() { return kIdsNetworkName; }
void CSocketOutput::GetPortLabel(std::string& out) { out = LoadString(kIdsPortLabel); }
void CSocketOutput::GetActionLabel(std::string& out) { out = LoadString(kIdsPrint); }

void CSocketOutput::GetPorts(std::vector<std::string>& out) {
  out = m_names;
  out.push_back(LoadString(kIdsSeparator));
  out.push_back(LoadString(kIdsEditPrinters));
}

int CSocketOutput::IsAvailable() { return IsTCPAvailable(); }

// After attempts that failed, the message also says whether the printer refused (busy with
// another job) or did not answer at all (switched off, wrong address, no route).
void CSocketOutput::ReportOpenError() {
  std::string text = LoadString(kIdsCouldNotConnect) + " " + m_strPort + ".";
  // No printer chosen (none listed yet): say what to do rather than name an empty one.
  if (m_strPort.empty() || m_strPort == LoadString(kIdsSeparator) || m_strPort == LoadString(kIdsEditPrinters))
    text = "No network printer is chosen.\nAdd one with \"" + LoadString(kIdsEditPrinters) +
           "\" in the port list, then choose it.";
  if (m_nAttempts > 0) text += "\n" + ConnectProblem();
  Ui().MessageBox(text, LoadString(kIdsErrorCaption), MessageButtons::Ok, MessageIcon::Warning);
}

std::string CSocketOutput::ConnectProblem() const {
  return LoadString(m_bRefused || m_bPrinterAnswered ? kIdsPrinterBusy : kIdsPrinterSilent);
}

std::string CSocketOutput::StatusSocketAddress() const {
  if (!m_pStatusSocket || static_cast<int>(*m_pStatusSocket) < 0) return "";
  return std::to_string(m_pStatusSocket->MyAddress(0)) + "." + std::to_string(m_pStatusSocket->MyAddress(1)) + "." +
         std::to_string(m_pStatusSocket->MyAddress(2)) + "." + std::to_string(m_pStatusSocket->MyAddress(3));
}

int CSocketOutput::StatusSocketPort() const {
  if (!m_pStatusSocket || static_cast<int>(*m_pStatusSocket) < 0) return 0;
  return m_pStatusSocket->MyPort(0) * 256 + m_pStatusSocket->MyPort(1);
}

// --- Connect --------------------------------------------------------------------------------

bool CSocketOutput::Renew(C_Socket* socket, int type, int protocol, long timeOut) {
  if (!socket) return false;
  if (static_cast<int>(*socket) < 0) socket->Create(ostsock::kAfInet, type, protocol);
  if (static_cast<int>(*socket) < 0) return false;
  socket->SetTimeOut(timeOut);
  return true;
}

bool CSocketOutput::ConnectStatusChannel(const std::string& address) {
  // A datagram socket's connect only fixes the peer: the system then delivers only the
  // printer's own datagrams to it, so no other sender can pose as the printer.
  if (!Renew(m_pStatusSocket, ostsock::kSockDgram, ostsock::kIpProtoUdp, kStatusTimeOut)) return false;
  return m_pStatusSocket->Connect(address.c_str(), kStatusPort) != 0;
}

bool CSocketOutput::UserAborts() { return UserCancels(); }

bool CSocketOutput::PauseBetweenAttempts(uint64_t start) {
  for (;;) {
    const uint64_t elapsed = platform::MonotonicMilliseconds() - start;
    if (elapsed >= m_nAttemptIntervalMs) return true;
    platform::SleepMilliseconds(static_cast<unsigned>(std::min<uint64_t>(kPollSliceMs, m_nAttemptIntervalMs - elapsed)));
    if (UserAborts()) return false;
  }
}

// One attempt: a non-blocking connect that the library polls for at most the data socket's
// time-out. Whatever failed, the socket is made anew for the next attempt (the library closes
// it after a refusal, and a timed-out connect cannot be resumed).
bool CSocketOutput::TryConnect(const std::string& address, CConnectDlg& dialog) {
  if (!Renew(m_pDataSocket, ostsock::kSockStream, ostsock::kIpProtoTcp, kDataTimeOut)) return false;
  m_pDataSocket->Blocking(0);
  if (m_pDataSocket->Connect(address.c_str(), kDataPort, &dialog)) return true;
  const int error = m_pDataSocket->Error();
  m_bRefused = error == ostsock::kEConnRefused || error == ostsock::kEConnReset;
  m_pDataSocket->Close();
  return false;
}

int CSocketOutput::OpenOutput() {
  m_bOpen = 0;
  m_nAttempts = 0;
  m_bReplyReported = false;
  m_bLost = false;
  m_bRefused = false;
  m_bPrinterAnswered = false;
  m_strStatus.clear();
  m_strClosingReply.clear();
  if (m_nIndex < 0 || m_names.empty() || m_nIndex >= static_cast<int>(m_names.size())) return 0;
  if (!HasSockets()) return 0;  // the socket library is missing
  const std::string& name = m_names[m_nIndex];
  const std::string address = m_nIndex < static_cast<int>(m_addresses.size()) ? m_addresses[m_nIndex] : "";
  // An address that does not resolve would fail every attempt at once: no use waiting.
  if (!IsResolvableAddress(address)) return 0;

  CConnectDlg dialog(LoadString(kIdsConnecting) + " " + name);
  dialog.Show();
  if (ConnectStatusChannel(address)) SendStatusPoll();

  // Someone at the dialog can press Esc; a headless run gives up by itself after its limit.
  const std::optional<unsigned> limitSeconds = Ui().UnattendedWaitSeconds();
  const uint64_t begun = platform::MonotonicMilliseconds();
  for (int attempt = 0; attempt < kMaxAttempts && !m_bOpen; ++attempt) {
    if (attempt == 1) dialog.SetTitle(LoadString(kIdsWaitingFor) + " " + name);
    if (ReadStatus()) m_bPrinterAnswered = true;
    const uint64_t start = platform::MonotonicMilliseconds();
    ++m_nAttempts;
    m_bOpen = TryConnect(address, dialog) ? 1 : 0;
    // The printer's own status when it sent one, else why it could not be reached.
    if (!m_bOpen) dialog.SetStatus(m_strStatus.empty() ? ConnectProblem() : m_strStatus);
    SendStatusPoll();
    if (UserAborts()) {
      m_bCancelled = 1;
      break;
    }
    if (m_bOpen) break;
    const uint64_t elapsed = platform::MonotonicMilliseconds() - begun;
    if (limitSeconds && elapsed + m_nAttemptIntervalMs > uint64_t{*limitSeconds} * 1000) break;
    if (!PauseBetweenAttempts(start)) {
      m_bCancelled = 1;
      break;
    }
  }
  if (!m_bOpen && m_pDataSocket) m_pDataSocket->Close();
  return m_bOpen;
}

int CSocketOutput::OpenDestination(const std::string& destination) {
  m_strPort = destination;
  m_bOpen = 0;
  if (!Renew(m_pDataSocket, ostsock::kSockStream, ostsock::kIpProtoTcp, kDataTimeOut)) return 0;
  m_bOpen = m_pDataSocket->Connect(destination.c_str(), kDataPort, nullptr) ? 1 : 0;
  return m_bOpen;
}

// --- Send -----------------------------------------------------------------------------------

bool CSocketOutput::ReadStatus(bool* hadText) {
  if (hadText) *hadText = false;
  if (!m_pStatusSocket || static_cast<int>(*m_pStatusSocket) < 0) return false;
  try {
    if (!m_pStatusSocket->ReadyToRead()) return false;
    char buffer[kStatusReadLength + 1] = {};
    const int count = m_pStatusSocket->Read(buffer, kStatusReadLength);
    if (count < 0) return false;
    if (count == 0) return true;  // an empty datagram: nothing to show, the next may have
    m_strStatus = Printable(buffer, count);
    if (hadText) *hadText = true;
    return true;
  } catch (const C_Exception&) {
    return false;  // a failed status read costs only this status text
  }
}

void CSocketOutput::SendStatusPoll() {
  if (!m_pStatusSocket || static_cast<int>(*m_pStatusSocket) < 0) return;
  try {
    m_pStatusSocket->Write(" ");
  } catch (const C_Exception&) {
    // The printer does not answer status polls (yet): the job goes on without a status.
  }
}

bool CSocketOutput::ReadPrinterReplies(std::string* text) {
  bool any = false;
  try {
    for (int i = 0; i < kMaxRepliesPerWrite && m_pDataSocket->ReadyToRead(); ++i) {
      char buffer[kStatusReadLength + 1] = {};
      const int count = m_pDataSocket->Read(buffer, kStatusReadLength);
      if (count <= 0) break;
      *text = Printable(buffer, count);
      any = true;
    }
  } catch (const C_Exception&) {
  }
  return any;
}

void CSocketOutput::ShowPrinterError(CProgressDlg* progress, const std::string& text) {
  progress->SetStatusText(text);
  Ui().MessageBox(LoadString(kIdsPrinterError), LoadString(kIdsPrinterErrorCaption), MessageButtons::Ok,
                  MessageIcon::None);
  progress->SetAbort(1);
}

int CSocketOutput::WriteOutput(const void* data, int length, CProgressDlg* progress) {
  if (length == 0) return 1;
  if (!m_bOpen || m_bLost || !m_pDataSocket || length < 0 || !data) {
    if (progress) progress->SetAbort(1);
    return 0;
  }

  // Text on the job connection is the printer reporting a problem: shown once, the job stops
  // after this write.
  std::string reply;
  bool replyShown = false;
  if (ReadPrinterReplies(&reply) && progress && !m_bReplyReported) {
    m_bReplyReported = true;
    replyShown = true;
    ShowPrinterError(progress, reply);
  }

  // Every waiting status datagram is examined, so a printer error is never passed over.
  const std::string marker = LoadString(kIdsPrinterErrorMarker);
  for (int i = 0; i < kMaxDatagramsPerWrite; ++i) {
    bool text = false;
    if (!ReadStatus(&text)) break;
    if (!progress || !text) continue;
    if (m_strStatus.find(marker) != std::string::npos) {
      ShowPrinterError(progress, m_strStatus);
      m_bCancelled = 1;
      return 0;
    }
    if (!replyShown) progress->SetStatusText("");  // keeps the printer's own report in view
  }
  SendStatusPoll();

  int sent = -1;
  bool lost = false;
  try {
    sent = m_pDataSocket->Write(data, length);
  } catch (const C_Exception& e) {
    // Fatal: the connection failed. Not fatal: the printer took no bytes for the time-out; the
    // same bytes offered again continue where the send stopped.
    lost = e.Fatal() != 0;
  }
  if (sent == length) return 1;
  if (lost || static_cast<int>(*m_pDataSocket) < 0) {
    Ui().MessageBox(LoadString(kIdsConnectionLost), LoadString(kIdsPrinterErrorCaption), MessageButtons::Ok,
                    MessageIcon::Warning);
    m_bCancelled = 1;
    m_bLost = true;  // told once; later writes fail quietly until the job is closed
    if (progress) progress->SetAbort(1);
    return 0;
  }
  if (progress) progress->SetAbort(IsEscapePending() ? 1 : 0);
  return 0;
}

// --- Close ----------------------------------------------------------------------------------

void CSocketOutput::CloseOutput() {
  if (m_bOpen && !m_bLost && m_pDataSocket && static_cast<int>(*m_pDataSocket) >= 0) CloseCarefully();
  CloseSockets();
}

// An incomplete job is not finished: the connection ends at once.
void CSocketOutput::Discard() { CloseSockets(); }

void CSocketOutput::CloseSockets() {
  if (m_pStatusSocket) m_pStatusSocket->Close();
  if (m_pDataSocket) m_pDataSocket->Close();
  m_bOpen = 0;
}

// A printer may answer after the job's last byte ("%%[ status: idle ]%%"). Closing at once
// with that answer unread would reset the connection and throw away the end of the job the
// printer has not read yet. So the sending side ends first, the answer is read until the
// printer closes (or the wait is over, or the user stops waiting), and only then is the
// socket closed. A printer error in the answer, or on the status channel, fails the job.
void CSocketOutput::CloseCarefully() {
  if (!m_pDataSocket->ShutdownSend()) return;
  const uint64_t start = platform::MonotonicMilliseconds();
  const std::string marker = LoadString(kIdsPrinterErrorMarker);
  std::string said;
  bool statusError = false;
  for (int turn = 0;; ++turn) {
    if (turn % 10 == 0) SendStatusPoll();  // the status is still watched, every 100 ms
    bool ended = false;
    try {
      while (!ended && m_pDataSocket->ReadyToRead()) {
        char buffer[kStatusReadLength + 1] = {};
        const int count = m_pDataSocket->Read(buffer, kStatusReadLength);
        if (count <= 0) ended = true;
        else said.append(buffer, static_cast<std::size_t>(count));
      }
    } catch (const C_Exception&) {
      ended = true;
    }
    if (said.size() > kMaxClosingReply) said.erase(0, said.size() - kMaxClosingReply);
    bool text = false;
    for (int i = 0; i < kMaxDatagramsPerWrite && ReadStatus(&text); ++i)
      if (text && m_strStatus.find(marker) != std::string::npos) statusError = true;
    if (ended || statusError || platform::MonotonicMilliseconds() - start >= m_nCloseWaitMs) break;
    platform::SleepMilliseconds(10);
    if (UserAborts()) break;  // every byte is sent; only the answer is not waited for
  }
  m_strClosingReply = Printable(said.data(), static_cast<int>(said.size()));
  if (!m_strClosingReply.empty()) m_strStatus = m_strClosingReply;
  if (statusError || m_strClosingReply.find(kPrinterErrorWord) != std::string::npos) {
    Ui().MessageBox(LoadString(kIdsPrinterError) + "\n\n" + m_strStatus, LoadString(kIdsPrinterErrorCaption),
                    MessageButtons::Ok, MessageIcon::None);
    m_bCancelled = 1;  // reported: the job failed
  }
}

}  // namespace vantor
