// The spooler channel: hands the job to the system's print spooler as one raw document
// ("My Document") for an installed printer, so the queue's own device settings apply while no
// driver touches the data. The image data always travels as ASCII85 text.
#pragma once
#include <memory>
#include <string>

#include "output/BaseOutput.h"
#include "output/Spooler.h"

namespace vantor {

class CPrinterOutput : public CBaseOutput {
 public:
  CPrinterOutput();
  ~CPrinterOutput() override;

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
  void Discard() override;

 private:
  void Fail(CProgressDlg* progress);

  std::unique_ptr<SpoolerJob> m_hPrinter;  // the open spooler document, while m_bOpen
};

}  // namespace vantor
