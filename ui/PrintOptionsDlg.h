// CPrintOptionsDlg: the main print dialog (template 2004). It lets the user choose the channel and
// its port, the printer model and its option rows, copies, scale, orientation, centring and
// replication, shows the resulting sizes and a page preview, validates on Print and hands the
// values to the print job. It reaches the registries and the settings file only through
// DialogHost, and the user only through its ControlSet (a view mirrors it).
#pragma once
#include <memory>
#include <string>

#include "framework/Dialog.h"
#include "postscript/PrintSettings.h"
#include "ui/DialogHost.h"
#include "ui/DialogSettings.h"

namespace vantor {

class CPreviewButton;

class CPrintOptionsDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 2004;

  explicit CPrintOptionsDlg(DialogHost& host);
  ~CPrintOptionsDlg() override;

  void OnInitDialog() override;
  void OnCommand(int id, Notify code) override;
  void OnOK() override;
  void OnCancel() override;

  // The remembered values (what the settings file saves after the dialog closed with Print).
  DialogSettings& Settings() { return m_settings; }
  const DialogSettings& Settings() const { return m_settings; }
  // The values of the job, valid after the dialog closed with IDOK.
  PrintSettings GetPrintSettings() const;
  // The dialog works in millimetres.
  bool IsMetric() const { return m_bMetric; }
  // The layout the preview computed (rows and columns of copies, clipping).
  CPreviewButton* Preview() { return m_pPreview.get(); }

 private:
  DialogHost& m_host;
  DialogSettings m_settings;
  bool m_bMetric = false;
  std::unique_ptr<CPreviewButton> m_pPreview;
};

}  // namespace vantor
