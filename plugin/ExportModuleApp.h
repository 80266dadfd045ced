// The application object of an export module: it receives every host call through the entry
// point, keeps the result word and the host's record of the current call, and knows how many
// planes each image mode has. The five handlers are empty here; CPrintPlugInApp fills them in.
#pragma once
#include <cstdint>

#include "hostapi/ExportRecord.h"

namespace vantor {

// Entries in the planes-by-mode table (image mode codes 0 to 31).
constexpr int kModeTableSize = 32;

class CExportModuleApp {
 public:
  // The first object constructed becomes the module's application object (the one the entry
  // point drives); objects made while one exists are driven through DispatchHostCall only.
  CExportModuleApp();
  virtual ~CExportModuleApp();
  CExportModuleApp(const CExportModuleApp&) = delete;
  CExportModuleApp& operator=(const CExportModuleApp&) = delete;

  // Module start-up and shut-down: trace, then acquire or release the colour-profile database.
  virtual bool InitInstance();
  virtual int ExitInstance();

  // One handler per selector: About 0, Prepare 4, Start 1, Continue 2, Finish 3 (declared in
  // the class library's order).
  virtual void OnAbout() {}
  virtual void OnPrepare() {}
  virtual void OnStart() {}
  virtual void OnContinue() {}
  virtual void OnFinish() {}

  // Planes per pixel of image mode `mode`; -1 when the mode cannot be printed (also for any code
  // outside the table).
  int PlanesForMode(int mode) const;

  int16_t m_nResult = kResultOk;         // the result word of the current call
  ExportRecord* m_pRecord = nullptr;     // the host's record, valid during the current call only
  int16_t m_nPlanesByMode[kModeTableSize];
};

// The module's application object, or null when none has been constructed.
CExportModuleApp* ModuleApp();

// One host call on `app`, as the entry point makes it: store the record, clear the result,
// trace and dispatch the selector (unknown selectors do nothing), show any exception a handler
// throws to the user, and copy the result word to *result. Nothing is thrown out of it.
void DispatchHostCall(CExportModuleApp& app, int16_t selector, ExportRecord* record, int16_t* result);

// Shows the exception being handled to the user: a framework exception reports itself, an
// allocation failure as the out-of-memory error, any other exception by its text. Call it only
// inside a catch block; it throws nothing.
void ReportCaughtException() noexcept;

}  // namespace vantor
