// The plug-in module's own source. Its exported symbols (ENTRYPOINT, SetDialogScript,
// PluginPropertyList, the colour-profile queries) are defined in the layers and marked
// VNTR_EXPORT; this file holds the module's single application object and its start-up.
//
// The module links this file after the layers, so its static initialisation runs after theirs:
// InitInstance runs on loading with everything it uses already initialised, as the class
// library's DLL start-up runs after the run-time library's, and ExitInstance runs on unloading
// before their statics are destroyed.
#include "plugin/PrintPlugInApp.h"

namespace vantor {
extern const char kModuleName[];
const char kModuleName[] = "VNTRPRNT";

namespace {

class ModuleStartup {
 public:
  ModuleStartup() { Guard([this] { app_.InitInstance(); }); }
  ~ModuleStartup() { Guard([this] { app_.ExitInstance(); }); }

 private:
  // Nothing may leave a load or an unload: a failure is shown and the module carries on.
  template <typename Step>
  static void Guard(Step step) {
    try {
      step();
    } catch (...) {
      ReportCaughtException();
    }
  }

  CPrintPlugInApp app_;
};

ModuleStartup theModule;

}  // namespace
}  // namespace vantor
