// The plug-in loaded as the image editor finds one on Windows: LoadLibrary, then the property
// list resource ("PIPL", 17000) must describe an export module, and its code property names the
// entry point. A file without such a list is refused before anything in it is called.
#include "host/PluginModule.h"

#include <windows.h>

#include <cstring>
#include <optional>
#include <stdexcept>

#include "platform/win32/WinText.h"

namespace vantor::host {

namespace {

using platform::SystemMessage;
using platform::Utf8;
using platform::Wide;

constexpr WORD kPropertyListId = 17000;

constexpr uint32_t FourCharCode(const char (&code)[5]) {
  return uint32_t{static_cast<uint8_t>(code[0])} << 24 | uint32_t{static_cast<uint8_t>(code[1])} << 16 |
         uint32_t{static_cast<uint8_t>(code[2])} << 8 | uint32_t{static_cast<uint8_t>(code[3])};
}

uint32_t Read32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

struct PropertyList {
  bool exportModule = false;
  std::optional<std::string> entryName;
};

// Reads the list: a version word, the list version, the count, then each property (vendor,
// key, id, length, data padded to four bytes). Throws for a list that runs past its end.
PropertyList ParsePropertyList(const uint8_t* bytes, std::size_t size, const std::string& path) {
  auto bad = [&](const char* what) { return std::runtime_error(path + ": damaged plug-in property list: " + what); };
  if (size < 10) throw bad("too short");
  const uint32_t count = Read32(bytes + 6);
  std::size_t at = 10;
  PropertyList list;
  for (uint32_t i = 0; i < count; ++i) {
    if (size - at < 16) throw bad("a property runs past the end");
    const uint32_t key = Read32(bytes + at + 4);
    const uint32_t length = Read32(bytes + at + 12);
    at += 16;
    if (length > size - at) throw bad("a property's data runs past the end");
    const uint8_t* data = bytes + at;
    if (key == FourCharCode("kind") && length >= 4) list.exportModule = Read32(data) == FourCharCode("8BEM");
    if (key == FourCharCode("wx86") && length > 0) {
      const void* end = std::memchr(data, 0, length);
      if (!end) throw bad("the entry point's name has no end");
      list.entryName = std::string(reinterpret_cast<const char*>(data));
    }
    at += (length + 3) / 4 * 4;
    if (at > size) at = size;
  }
  return list;
}

PropertyList ReadPropertyList(HMODULE module, const std::string& path) {
  const HRSRC found = ::FindResourceExW(module, L"PIPL", MAKEINTRESOURCEW(kPropertyListId),
                                        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  const HRSRC any = found ? found : ::FindResourceW(module, MAKEINTRESOURCEW(kPropertyListId), L"PIPL");
  if (!any) throw std::runtime_error(path + " is not a plug-in: it has no property list resource");
  const HGLOBAL loaded = ::LoadResource(module, any);
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  if (!bytes) throw std::runtime_error(path + ": cannot read its property list: " + SystemMessage(::GetLastError()));
  return ParsePropertyList(static_cast<const uint8_t*>(bytes), ::SizeofResource(module, any), path);
}

}  // namespace

PluginModule::PluginModule(const std::string& path) : path_(path) {
  // Loaded as a data file first, so a file that is not an export module never runs its start-up.
  const std::wstring wide = Wide(path);
  {
    const HMODULE data = ::LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!data) throw std::runtime_error("cannot load the plug-in " + path + ": " + SystemMessage(::GetLastError()));
    PropertyList list;
    try {
      list = ReadPropertyList(data, path);
    } catch (...) {
      ::FreeLibrary(data);
      throw;
    }
    ::FreeLibrary(data);
    if (!list.exportModule) throw std::runtime_error(path + " is not an export module plug-in");
    if (!list.entryName || list.entryName->empty())
      throw std::runtime_error(path + ": its property list names no entry point");
    entryName_ = *list.entryName;
  }
  const HMODULE module = ::LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) throw std::runtime_error("cannot load the plug-in " + path + ": " + SystemMessage(::GetLastError()));
  handle_ = module;
  entry_ = reinterpret_cast<VEntryPoint>(Symbol(entryName_.c_str()));
  setScript_ = reinterpret_cast<VSetDialogScript>(Symbol("SetDialogScript"));
  if (!entry_ || !setScript_) {
    ::FreeLibrary(module);
    handle_ = nullptr;
    throw std::runtime_error(path + " is not the VantorPrint plug-in: it does not export " +
                             (entry_ ? std::string("SetDialogScript") : entryName_));
  }
}

PluginModule::~PluginModule() {
  if (handle_) ::FreeLibrary(static_cast<HMODULE>(handle_));
}

void* PluginModule::Symbol(const char* name) const {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name));
}

// VNTRPRNT.8BE beside the running program.
std::string DefaultPluginPath() {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (n == 0) return "VNTRPRNT.8BE";
    if (n < self.size()) {
      self.resize(n);
      break;
    }
    self.resize(self.size() * 2);
  }
  const std::size_t slash = self.find_last_of(L"\\/");
  return Utf8(slash == std::wstring::npos ? std::wstring() : self.substr(0, slash + 1)) + "VNTRPRNT.8BE";
}

}  // namespace vantor::host
