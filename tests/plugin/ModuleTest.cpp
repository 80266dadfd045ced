// The built module as the host program loads it: its exports are found by name, and the About
// selector runs headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Platform.h"
#include "hostapi/ExportRecord.h"
#include "tests/support/TestSupport.h"

namespace vantor {
namespace {

TEST(Module, LoadsAndAnswersAboutHeadless) {
  // A private system folder, so loading builds the profile database from nothing but the module.
  setenv("VANTORPRINT_SYSTEM_DIR", test::MakeTempDir("module-system").c_str(), 1);
  const std::string path = test::BinDir() + "/libVNTRPRNT.so";
  ASSERT_TRUE(platform::FileExists(path)) << path << " is missing: build the VNTRPRNT target first";
  std::string error;
  void* module = platform::LoadLibrary(path, &error);
  ASSERT_NE(module, nullptr) << error;

  auto entry = reinterpret_cast<VEntryPoint>(platform::GetProcAddress(module, "ENTRYPOINT"));
  auto setScript = reinterpret_cast<VSetDialogScript>(platform::GetProcAddress(module, "SetDialogScript"));
  auto properties = static_cast<const unsigned char*>(platform::GetProcAddress(module, "PluginPropertyList"));
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(setScript, nullptr);
  ASSERT_NE(properties, nullptr);

  // The property list names the entry function the host then looks up.
  EXPECT_EQ(std::memcmp(properties + 98, "ENTRYPOINT\0\0", 12), 0);

  // About with a script that closes the box; then without one (the box cancels at once).
  for (const char* script : {"press 1\n", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(script ? script : "no script");
    setScript(script);
    ExportRecord record{};
    int32_t data = 0;
    int16_t result = 0x5A5A;
    entry(kSelectorAbout, &record, &data, &result);
    EXPECT_EQ(result, kResultOk);
  }

  // A selector the module does not know.
  ExportRecord record{};
  int16_t result = 0x5A5A;
  entry(5, &record, nullptr, &result);
  EXPECT_EQ(result, kResultOk);

  platform::FreeLibrary(module);
  unsetenv("VANTORPRINT_SYSTEM_DIR");
}

}  // namespace
}  // namespace vantor
