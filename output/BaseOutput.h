// The output channel: every byte of a print job leaves the plug-in through one CBaseOutput.
// The job flow and the main dialog talk to the current channel only through these virtual
// operations; the four channels (file, local port, spooler, AppSocket) override them.
//
// Calling order within one job, which every channel tolerates:
//   OpenOutput -> (0: ReportOpenError unless IsCancelled, then ClearCancelled)
//   WriteOutput ... (prolog, page setup, image rows, trailer), each with the progress dialog
//   complete job: CloseOutput; incomplete job: Discard, then CloseOutput.
// Failures are results (0), never exceptions leaving a channel. A channel that has already told
// the user about a failure sets m_bCancelled so that no second message follows.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/Archive.h"

namespace vantor {

class CProgressDlg;

class CBaseOutput {
 public:
  // Version word written first in the persistent record; m_bAscii exists from version 3 on.
  static constexpr uint16_t kRecordVersion = 3;

  CBaseOutput() = default;
  CBaseOutput(const CBaseOutput&) = delete;
  CBaseOutput& operator=(const CBaseOutput&) = delete;
  virtual ~CBaseOutput();

  // Persistent record: version 3, m_strFileName, m_strPort, m_strSelectedPort, m_bAscii (int32,
  // read only when the stored version is 3 or more). Any version word is accepted on loading.
  virtual void Serialize(Archive& ar);

  // Opens a one-off destination without changing what the dialog shows (m_strPort only).
  virtual int OpenDestination(const std::string& destination);
  // Nonzero when the channel is open.
  virtual int OpenOutput();
  // Nonzero when all `length` bytes were delivered. `progress` is the job's progress dialog
  // (may be null outside a job); a channel sets its abort flag for failures waiting cannot cure.
  // All or nothing: the job flow offers a failed buffer again in full, so a channel that
  // returns 0 after delivering part of the buffer must also set the abort flag (the job then
  // stops before the retry), or those bytes would reach the printer twice.
  virtual int WriteOutput(const void* data, int length, CProgressDlg* progress);
  virtual void CloseOutput();
  // m_strPort and m_strSelectedPort := port; nonzero when accepted.
  virtual int SetPort(const char* port);
  // The display name: the string whose id GetOutputNameId returns.
  virtual void GetOutputName(std::string& out);
  virtual short GetOutputNameId();
  virtual void GetPortLabel(std::string& out);
  virtual void GetActionLabel(std::string& out);
  // The entries of the dialog's port combo box, in display order.
  virtual void GetPorts(std::vector<std::string>& out);
  virtual int IsOpen();
  virtual int IsAscii();
  virtual int IsAvailable();
  virtual int IsCancelled();
  virtual void ClearCancelled();
  // Tells the user that OpenOutput failed (the base: "Could not open output device").
  virtual void ReportOpenError();
  // Drops the output of an incomplete job (the file channel deletes its partial file).
  virtual void Discard();

  void GetSelectedPort(std::string& out) const { out = m_strSelectedPort; }

  // The host's abort procedure, polled by every channel while it waits (connecting, a FIFO
  // without a reader, a device that takes no bytes). The job flow installs it for each host
  // call; none: only Esc cancels.
  static void SetHostAbortCheck(std::function<bool()> check);

  // Convenience forms of the out-parameter operations.
  std::string OutputName() {
    std::string s;
    GetOutputName(s);
    return s;
  }
  std::vector<std::string> Ports() {
    std::vector<std::string> v;
    GetPorts(v);
    return v;
  }

  // Read access for the dialog and tests.
  const std::string& FileName() const { return m_strFileName; }
  const std::string& Port() const { return m_strPort; }
  const std::string& SelectedPort() const { return m_strSelectedPort; }
  const std::string& Status() const { return m_strStatus; }

 protected:
  // Lets the view handle its events; true when the host's abort procedure or Esc asks to stop.
  static bool UserCancels();
  // Shared by the channels that override GetOutputName: loads string GetOutputNameId().
  void LoadOutputName(std::string& out);
  // Archive form of the base record; derived channels that keep it call this from Serialize.
  void SerializeBaseRecord(Archive& ar);

  std::string m_strFileName;      // path last chosen in the file channel's save dialog
  std::string m_strPort;          // the port OpenOutput opens
  std::string m_strSelectedPort;  // the port chosen in the dialog
  std::string m_strStatus;        // last network printer status (not persisted)
  int m_bAscii = 1;
  int m_bOpen = 0;
  int m_bCancelled = 0;
};

}  // namespace vantor
