#include "plugin/PrintPlugInApp.h"

#include <algorithm>
#include <new>

#include "framework/UiServices.h"
#include "output/ProgressDlg.h"
#include "plugin/AboutDlg.h"

namespace vantor {

CPrintPlugInApp::CPrintPlugInApp() = default;

// The registries go before the dialog that owns their models' windows.
CPrintPlugInApp::~CPrintPlugInApp() {
  CloseProgress();
  FreeRegistries();
  m_pDialog.reset();
}

bool CPrintPlugInApp::InitInstance() {
  m_crDialogBackground = PackRgb(192, 192, 192);
  m_crDialogText = PackRgb(0, 0, 0);
  return CExportModuleApp::InitInstance();
}

void CPrintPlugInApp::OnAbout() {
  CAboutDlg dialog;
  Ui().RunModal(dialog);
}

int32_t CPrintPlugInApp::MemoryNeed(int width) { return 4 * std::max(width, 0) + kBaseMemoryNeed; }

void CPrintPlugInApp::OnPrepare() {
  if (!m_pRecord) return;
  ExportRecord& record = *m_pRecord;

  // Only modes with a planes entry can be printed; the host offers the command for all ten.
  const int planes = PlanesForMode(record.imageMode);
  if (planes < 0) {
    m_nResult = kResultBadMode;
    return;
  }

  // Lower the host's memory budget to what the job needs.
  const int width = std::max<int>(record.imageSize.h, 0);
  const int32_t need = MemoryNeed(width);
  if (record.maxData < need) {
    m_nResult = kResultMemFull;
    return;
  }
  record.maxData = need;

  // The row buffers, once for the whole job.
  m_nMaxChunk = kMaximumChunk;
  m_pRowEncoder.reset();  // an earlier job's buffers go first
  try {
    m_pRowEncoder = std::make_unique<RowEncoder>(width, planes);
  } catch (const std::bad_alloc&) {
    m_nResult = kResultMemFull;
  }
}

void CPrintPlugInApp::SetEmptyRequest() {
  if (m_pRecord) m_pRecord->theRect = VRect16{0, 0, 0, 0};
}

}  // namespace vantor
