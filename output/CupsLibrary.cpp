/*
 * Binds the CUPS functions at run time and remembers the outcome for the whole process. The first
 * LoadCups call runs Load, and later calls only report the stored table or the stored reason.
 */
#include "output/CupsLibrary.h"

#include "platform/Platform.h"

namespace vantor {

namespace {

CupsApi g_api;
bool g_tried = false;
bool g_loaded = false;
std::string g_why;

void Load() {
  void* library = nullptr;
  std::string error;
  for (const char* name : {"libcups.so.2", "libcups.so"})
    if ((library = platform::LoadLibrary(name, &error))) break;
  if (!library) {
    g_why = "the CUPS library (libcups.so.2) cannot be loaded: " + error;
    return;
  }
  CupsApi api;
// The return inside the macro leaves Load itself, so the first missing function ends the loading.
// Since g_api is assigned only after the last lookup, it never holds a partly filled table.
#define VNTR_CUPS_RESOLVE(name)                                                              \
  api.name = reinterpret_cast<decltype(&::name)>(platform::GetProcAddress(library, #name)); \
  if (!api.name) {                                                                           \
    g_why = std::string("the CUPS library has no function ") + #name;                        \
    platform::FreeLibrary(library);                                                          \
    return;                                                                                  \
  }
  VNTR_CUPS_FUNCTIONS(VNTR_CUPS_RESOLVE)
#undef VNTR_CUPS_RESOLVE
  g_api = api;
  g_loaded = true;  // kept loaded for the rest of the process: jobs hold its connections
}

}  // namespace

const CupsApi* LoadCups(std::string* why) {
  if (!g_tried) {
    // Set before loading, so a failure is final too.
    g_tried = true;
    Load();
  }
  if (!g_loaded && why) *why = g_why;
  return g_loaded ? &g_api : nullptr;
}

bool IsCupsLoaded() { return g_loaded; }

}  // namespace vantor
