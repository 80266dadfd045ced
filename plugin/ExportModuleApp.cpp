#include "plugin/ExportModuleApp.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <type_traits>

#include "framework/Exceptions.h"
#include "framework/Resources.h"
#include "framework/Trace.h"
#include "plugin/PluginExports.h"
#include "plugin/PluginStrings.h"
#include "plugin/QtHook.h"
#include "profiles/ProfileDatabase.h"

namespace vantor {
namespace {

CExportModuleApp* g_moduleApp = nullptr;

// Planes per pixel of the modes the module prints; every other mode stays -1.
struct ModePlanes {
  int mode;
  int16_t planes;
};
constexpr ModePlanes kPrintableModes[] = {
    {kModeBitmap, 1}, {kModeGrayscale, 1}, {kModeIndexed, 1}, {kModeRGB, 3},
    {kModeCMYK, 4},   {kModeLab, 3},       {kModeGray16, 1},  {kModeRGB48, 3},
};

}  // namespace

void ReportCaughtException() noexcept {
  try {
    try {
      throw;
    } catch (const FrameworkException& e) {
      e.ReportError();
    } catch (const std::bad_alloc&) {
      MemoryException().ReportError();
    } catch (const std::exception& e) {
      FrameworkException(e.what()).ReportError();
    } catch (...) {
      FrameworkException(LoadString(kIdsUnexpectedError)).ReportError();
    }
  } catch (...) {
    // Telling the user failed as well; nothing may leave the entry point, so it ends here.
  }
}

CExportModuleApp::CExportModuleApp() {
  std::fill(std::begin(m_nPlanesByMode), std::end(m_nPlanesByMode), int16_t{-1});
  for (const auto& entry : kPrintableModes) m_nPlanesByMode[entry.mode] = entry.planes;
  if (!g_moduleApp) g_moduleApp = this;
}

CExportModuleApp::~CExportModuleApp() {
  if (g_moduleApp == this) g_moduleApp = nullptr;
}

bool CExportModuleApp::InitInstance() {
  VTRACE("[VantorPrint] InitInstance\n");
  AcquireProfileDatabase();
  return true;
}

int CExportModuleApp::ExitInstance() {
  VTRACE("[VantorPrint] ExitInstance\n");
  ReleaseProfileDatabase();
  return 0;
}

int CExportModuleApp::PlanesForMode(int mode) const {
  if (mode < 0 || mode >= kModeTableSize) return -1;
  return m_nPlanesByMode[mode];
}

CExportModuleApp* ModuleApp() { return g_moduleApp; }

void DispatchHostCall(CExportModuleApp& app, int16_t selector, ExportRecord* record, int16_t* result) {
  // The class library switches to the module's own state here; this framework keeps no
  // per-module state, so there is nothing to switch.
  app.m_pRecord = record;
  app.m_nResult = kResultOk;
  try {
    switch (selector) {
      case kSelectorAbout:
        VTRACE("*** VantorPrint About\n");
        app.OnAbout();
        break;
      case kSelectorStart:
        VTRACE("*** VantorPrint Start\n");
        app.OnStart();
        break;
      case kSelectorContinue:
        VTRACE("*** VantorPrint Continue\n");
        app.OnContinue();
        break;
      case kSelectorFinish:
        VTRACE("*** VantorPrint Finish\n");
        app.OnFinish();
        break;
      case kSelectorPrepare:
        VTRACE("*** VantorPrint Prepare\n");
        app.OnPrepare();
        break;
      default:
        break;  // selectors this module does not know: no action, result 0
    }
  } catch (...) {
    // The result word keeps what the handler had set before the exception.
    ReportCaughtException();
  }
  // The record belongs to the host and is only valid during the call.
  app.m_pRecord = nullptr;
  if (result) *result = app.m_nResult;
}

}  // namespace vantor

static_assert(std::is_same_v<decltype(&ENTRYPOINT), VEntryPoint>, "ENTRYPOINT must match the host's VEntryPoint");

extern "C" void VNTR_CALL ENTRYPOINT(int16_t selector, ExportRecord* record, int32_t* /*data*/,
                                                 int16_t* result) {
  if (vantor::CExportModuleApp* app = vantor::ModuleApp()) {
    // Only the calls that show a dialog look for the desktop: the host hands over its script
    // before them, and a headless run never starts the toolkit.
    if (selector == kSelectorAbout || selector == kSelectorStart) vantor::UseDesktopDialogsWhenInteractive();
    vantor::DispatchHostCall(*app, selector, record, result);
  } else if (result) {
    *result = kResultOk;  // no application object (the module is shutting down): nothing to do
  }
}
