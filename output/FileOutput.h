// The PostScript file channel: the user names the file in a save dialog at each job. Its ports
// are the two data formats, which decide whether the image data is ASCII85 text.
//
// The job is written to a temporary file beside the chosen one and renamed into place only by a
// complete CloseOutput, so a job stopped early (Discard) or a failed write never leaves a
// partial file behind, and an existing file survives until the new one is whole. A target that
// is not a regular file (a device, a pipe) is written directly.
#pragma once
#include <cstdio>
#include <string>

#include "output/BaseOutput.h"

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
  // Closes the stream; false (with the reason) when buffered bytes could not be written.
  bool CloseStream(std::string* reason);
  void RemovePartial();
  void ReportWriteError(const std::string& reason);

  std::FILE* m_file = nullptr;
  std::string m_strOpenPath;   // the file the user chose
  std::string m_strWritePath;  // where bytes go: a temporary beside it, or the path itself
  bool m_bFailed = false;      // a write failed: the file is incomplete and is never kept
};

}  // namespace vantor
