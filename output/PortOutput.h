// The local port channel: writes the job straight to a printer device, bypassing the spooler.
// Writes never block indefinitely: when the device stops taking bytes the channel waits in
// steps (2000 ms), up to five steps without progress, then tells the user the printer has a
// problem and asks the job to stop. Esc (Ctrl-C headless) ends the waiting at once.
#pragma once
#include <string>

#include "output/BaseOutput.h"

namespace vantor {

class CPortOutput : public CBaseOutput {
 public:
  static constexpr unsigned kDefaultWaitStepMs = 2000;
  // Waits after the first one before a stalled device is reported.
  static constexpr int kExtraWaits = 4;

  CPortOutput();
  ~CPortOutput() override;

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
  void ReportOpenError() override;

  // Length of one wait step; tests shorten it.
  void SetWaitStep(unsigned milliseconds) { m_nWaitStepMs = milliseconds; }

 private:
  enum class WriteResult { Done, Failed, Stalled, Escaped };
  // Delivers all bytes, waiting while the device is busy.
  WriteResult WriteAll(const unsigned char* data, std::size_t length, bool allowEscape,
                       std::size_t* delivered);
  void ReleaseDevice();

  int m_hPort = -1;  // platform device handle
  unsigned m_nWaitStepMs = kDefaultWaitStepMs;
  bool m_bStalled = false;  // a write stalled and the user was told
  std::string m_strLastError;  // the device's last write error, shown with the stall message
};

}  // namespace vantor
