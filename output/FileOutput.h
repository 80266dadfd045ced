// The PostScript file channel: the user names the file in a save dialog at each job. Its ports
// are the two data formats, which decide whether the image data is ASCII85 text.
//
// The path behaves as a shell redirection: a symbolic link leads to its target (the link
// stays), an existing file keeps its permissions and a read-only one is refused, and devices,
// FIFOs and /dev/stdout are written in place. A regular file is written through a hidden
// temporary file beside it that takes its place only at a complete CloseOutput, so a job
// cancelled or failed (Discard) leaves the previous file untouched and nothing behind. A pipe
// whose reader went away fails the job; it never raises a signal in the host.
#pragma once
#include <string>

#include "output/BaseOutput.h"
#include "platform/Platform.h"

namespace vantor {

class CFileOutput : public CBaseOutput {
 public:
  CFileOutput() = default;
  ~CFileOutput() override;

  void Serialize(Archive& ar) override;
  int OpenOutput() override;
  int WriteOutput(const void* data, int length, CProgressDlg* progress) override;
  void CloseOutput() override;
  int SetPort(const char* port) override;
  void GetOutputName(std::string& out) override;
  short GetOutputNameId() override;
  void GetPortLabel(std::string& out) override;
  void GetActionLabel(std::string& out) override;
  void GetPorts(std::vector<std::string>& out) override;
  void ReportOpenError() override;
  void Discard() override;

 private:
  // Opens a device or FIFO, waiting (cancellably) for a FIFO's reader; -1 when it cannot.
  int OpenInPlace(std::string* reason);
  // Closes the handle and removes the temporary file, if any.
  void DropOutput();
  void ReportWriteError(const std::string& reason);

  int m_hFile = -1;
  platform::OutputTarget m_target;  // where a complete job goes
  std::string m_strOpenPath;        // the path the user chose
  std::string m_strTempPath;        // the temporary file; empty when written in place
  bool m_bFailed = false;           // a write failed: the file is incomplete and is never kept
};

}  // namespace vantor
