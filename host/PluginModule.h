// The plug-in module loaded at run time, as the image editor loads it: by file name, with its
// entry point and the automation-script hand-over found by name. The host never links it.
#pragma once
#include <string>

#include "hostapi/ExportRecord.h"

namespace vantor::host {

class PluginModule {
 public:
  // Loads `path`; throws std::runtime_error naming the file when it cannot be loaded or lacks
  // ENTRYPOINT or SetDialogScript.
  explicit PluginModule(const std::string& path);
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  const std::string& Path() const { return path_; }
  VEntryPoint Entry() const { return entry_; }
  void SetScript(const std::string& script) const { setScript_(script.c_str()); }
  // How the last scripted dialog run ended (VScriptOutcome); kScriptRan for a plug-in that
  // does not tell.
  int ScriptOutcome() const { return outcome_ ? outcome_() : kScriptRan; }
  // Any other exported symbol (the profile queries), or null.
  void* Symbol(const char* name) const;

 private:
  std::string path_;
  void* handle_ = nullptr;
  VEntryPoint entry_ = nullptr;
  VSetDialogScript setScript_ = nullptr;
  VDialogScriptOutcome outcome_ = nullptr;
  std::string entryName_ = "ENTRYPOINT";  // from the property list where the system has one
};

// The plug-in beside the running program: <folder of vantorprint>/libVNTRPRNT.so (VNTRPRNT.8BE
// on Windows).
std::string DefaultPluginPath();

}  // namespace vantor::host
