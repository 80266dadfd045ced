// The network channel: prints to an AppSocket printer. The job's bytes go unchanged over a TCP
// connection to the printer's port 9100; a datagram socket on its port 9101 is polled with a
// one-blank datagram for the printer's status text, which is shown to the user and watched for
// "status: PrinterError". The user's list of printers (a name and an address each) belongs to
// the channel and is its settings record; the port combo lists the names, a separator and
// "Add/Edit Printers", which opens the list dialog.
//
// The phases of one job, each telling the user what went wrong:
//   connect  - the connection dialog stays up while the printer is tried, up to 800 times; a
//              busy or switched-off printer is waited for, the host's abort procedure or Esc
//              ends the wait at once; with nobody to press Esc (headless) the wait ends by
//              itself after the user interface's limit. Dialog and message say whether the
//              printer refused (busy) or did not answer;
//   send     - every write first reads what the printer said (status datagrams, text on the
//              job connection), then sends; a printer that stops taking bytes is waited for
//              (the job flow offers the same bytes again and the socket library sends only
//              what is missing), a lost connection ends the job with a message;
//   close    - a complete job ends the sending side only and reads what the printer still says
//              until it closes the connection (bounded), so no byte of the job is lost to a
//              reset; a printer error in that text fails the job. Discard closes at once.
// Nothing the socket library throws leaves the channel.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "output/BaseOutput.h"

class C_Socket;

namespace vantor {

class CConnectDlg;

class CSocketOutput : public CBaseOutput {
 public:
  static constexpr int kDataPort = 9100;    // TCP, job bytes
  static constexpr int kStatusPort = 9101;  // UDP, status datagrams
  static constexpr long kDataTimeOut = 50;  // polls of 100 ms
  static constexpr long kStatusTimeOut = 2000;
  static constexpr int kMaxAttempts = 800;
  static constexpr int kStatusReadLength = 255;
  // Datagrams read in one go at most, so a flood of them cannot hold up the job.
  static constexpr int kMaxDatagramsPerWrite = 16;
  // Replies read from the job connection in one go at most.
  static constexpr int kMaxRepliesPerWrite = 16;
  // Longest wait at the end of a job for the printer to close the connection.
  static constexpr unsigned kDefaultCloseWaitMs = 30000;
  // Shortest time between the starts of two connection attempts: a refusal comes back at once,
  // and the printer needs time to become free.
  static constexpr unsigned kDefaultAttemptIntervalMs = 1000;

  CSocketOutput();
  ~CSocketOutput() override;

  void Serialize(Archive& ar) override;
  int OpenDestination(const std::string& destination) override;
  int OpenOutput() override;
  int WriteOutput(const void* data, int length, CProgressDlg* progress) override;
  void CloseOutput() override;
  int SetPort(const char* port) override;
  void GetOutputName(std::string& out) override;
  short GetOutputNameId() override;
  void GetPortLabel(std::string& out) override;
  void GetActionLabel(std::string& out) override;
  void GetPorts(std::vector<std::string>& out) override;
  int IsAvailable() override;
  void ReportOpenError() override;
  void Discard() override;

  // The printer list (parallel arrays) and the selected entry, -1 for none.
  const std::vector<std::string>& Names() const { return m_names; }
  const std::vector<std::string>& Addresses() const { return m_addresses; }
  void SetPrinters(std::vector<std::string> names, std::vector<std::string> addresses);
  int SelectedIndex() const { return m_nIndex; }

  // Shortest time between two connection attempts; tests shorten it.
  void SetAttemptInterval(unsigned milliseconds) { m_nAttemptIntervalMs = milliseconds; }
  // Longest wait for the printer to close at the end of a job; tests shorten it.
  void SetCloseWait(unsigned milliseconds) { m_nCloseWaitMs = milliseconds; }
  // What the printer said on the job connection after the job's last byte.
  const std::string& ClosingReply() const { return m_strClosingReply; }
  // Attempts made by the last OpenOutput.
  int LastAttempts() const { return m_nAttempts; }
  // The status socket's own address and port once connected (for checking who may send it
  // status texts); empty and 0 before.
  std::string StatusSocketAddress() const;
  int StatusSocketPort() const;
  // Whether the channel holds its two sockets (false when the socket library is missing).
  bool HasSockets() const { return m_pDataSocket != nullptr && m_pStatusSocket != nullptr; }

 private:
  // Makes sure a socket has an open handle with the channel's settings, creating it again
  // after the library closed it (a failed connection attempt does that).
  static bool Renew(C_Socket* socket, int type, int protocol, long timeOut);
  bool ConnectStatusChannel(const std::string& address);
  bool TryConnect(const std::string& address, CConnectDlg& dialog);
  bool UserAborts();
  // Waits until `intervalMs` have passed since `start`, in 100 ms slices that watch for a
  // cancel; false when the user cancelled.
  bool PauseBetweenAttempts(uint64_t start);

  // One status datagram; its text (if it had any) into m_strStatus. False when none was
  // waiting or the read failed; an empty datagram is read too, so it hides none behind it.
  bool ReadStatus(bool* hadText = nullptr);
  // The end of a complete job: see "close" above.
  void CloseCarefully();
  void CloseSockets();
  // Why the last connection attempt failed, for the dialog and the message.
  std::string ConnectProblem() const;
  void SendStatusPoll();
  // Reads what the printer sent on the job connection; true when it sent anything.
  bool ReadPrinterReplies(std::string* text);
  void ShowPrinterError(CProgressDlg* progress, const std::string& text);

  std::vector<std::string> m_names;
  std::vector<std::string> m_addresses;
  C_Socket* m_pDataSocket = nullptr;    // TCP, job bytes (made through the socket library)
  C_Socket* m_pStatusSocket = nullptr;  // UDP, status polls
  int m_nIndex = -1;

  unsigned m_nAttemptIntervalMs = kDefaultAttemptIntervalMs;
  int m_nAttempts = 0;
  unsigned m_nCloseWaitMs = kDefaultCloseWaitMs;
  bool m_bRefused = false;          // the last attempt was refused: the printer is there, busy
  bool m_bPrinterAnswered = false;  // a status datagram came back while connecting
  std::string m_strClosingReply;
  bool m_bReplyReported = false;  // the printer's reply on the job connection was shown
  bool m_bLost = false;           // the job connection failed and the user was told
};

}  // namespace vantor
