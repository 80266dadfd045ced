// The automation script hand-over: the host gives the dialogs a script before Start, and every
// dialog the job opens then runs headless through the scripted view.
#include <memory>
#include <string_view>
#include <type_traits>

#include "framework/ScriptedUi.h"
#include "framework/UiServices.h"
#include "plugin/ExportModuleApp.h"
#include "plugin/PluginExports.h"
#include "plugin/QtHook.h"

extern "C" void VNTR_CALL SetDialogScript(const char* text) {
  using namespace vantor;
  static_assert(std::is_same_v<decltype(&SetDialogScript), VSetDialogScript>,
                "SetDialogScript must match the host's VSetDialogScript");
  try {
    const std::string_view script = text ? std::string_view(text) : std::string_view();
    ScriptedUi* scripted = CurrentScriptedUi();
    if (script.empty()) {
      // Interactive: a script handed over earlier must not run again.
      if (scripted && scripted->HasScript()) SetUi(std::make_unique<ScriptedUi>());
      return;
    }
    if (scripted) scripted->SetScript(script);
    else SetUi(std::make_unique<ScriptedUi>(script));
  } catch (...) {
    ReportCaughtException();
  }
}

extern "C" int32_t VNTR_CALL DialogScriptOutcome(void) {
  using namespace vantor;
  if (LastRunHadNoDisplay()) return kScriptNoDisplay;
  const ScriptedUi* scripted = CurrentScriptedUi();
  if (!scripted) return kScriptRan;
  if (scripted->UsageFailed()) return kScriptUnknownChoice;
  if (scripted->ScriptFailed()) return kScriptLineFailed;
  if (scripted->ValidationFailed()) return kScriptValueRefused;
  return kScriptRan;
}
