/*
 * Loads the plug-in library and resolves its entry points once, at construction; the handle stays
 * open until the destructor, and the function pointers are valid only that long.
 */
#include "host/PluginModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace vantor::host {

PluginModule::PluginModule(const std::string& path) : path_(path) {
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) throw std::runtime_error("cannot load the plug-in " + path + ": " + dlerror());
  entry_ = reinterpret_cast<VEntryPoint>(dlsym(handle_, "ENTRYPOINT"));
  setScript_ = reinterpret_cast<VSetDialogScript>(dlsym(handle_, "SetDialogScript"));
  outcome_ = reinterpret_cast<VDialogScriptOutcome>(dlsym(handle_, "DialogScriptOutcome"));
  if (!entry_ || !setScript_) {
    // A throwing constructor gets no destructor call, so the library must be closed here.
    // DialogScriptOutcome is optional and not tested.
    dlclose(handle_);
    throw std::runtime_error(path + " is not the VantorPrint plug-in: it does not export " +
                             std::string(entry_ ? "SetDialogScript" : "ENTRYPOINT"));
  }
}

PluginModule::~PluginModule() {
  if (handle_) dlclose(handle_);
}

void* PluginModule::Symbol(const char* name) const { return dlsym(handle_, name); }

std::string DefaultPluginPath() {
  std::error_code error;
  // If the link cannot be read, the current directory is used instead of throwing.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = error ? std::filesystem::path(".") : self.parent_path();
  return (folder / "libVNTRPRNT.so").string();
}

}  // namespace vantor::host
