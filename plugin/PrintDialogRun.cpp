// Runs the main print dialog for one job.
#include "framework/UiServices.h"
#include "plugin/PrintPlugInApp.h"
#include "ui/PrintOptionsDlg.h"

namespace vantor {

int CPrintPlugInApp::RunPrintDialog() {
  auto dialog = std::make_unique<CPrintOptionsDlg>(*this);
  CPrintOptionsDlg& options = *dialog;
  // The dialog is the models' owner window, so it lives as long as the registries.
  m_pDialog = std::move(dialog);
  BuildRegistries(&options);
  const int result = Ui().RunModal(options);
  if (result != IDOK) return result;
  m_printSettings = options.GetPrintSettings();
  m_dialogSettings = options.Settings();
  SetMetric(options.IsMetric());
  return result;
}

}  // namespace vantor
