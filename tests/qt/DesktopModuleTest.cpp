// The built plug-in loads its desktop dialogs module only for an interactive call: a scripted
// About leaves Qt's dialogs module unloaded, an interactive one loads it and shows the About box
// as a Qt window (closed here by a timer, as a user would close it).
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <dlfcn.h>

#include <string>

#include "hostapi/ExportRecord.h"
#include "platform/Platform.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace vantor::test {
namespace {

bool DesktopModuleLoaded() {
  void* handle = dlopen((BinDir() + "/libVNTRQT.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

TEST(DesktopModule, LoadsOnlyWhenADialogIsShown) {
  TestApplication();
  setenv("VANTORPRINT_SYSTEM_DIR", MakeTempDir("desktop-system").c_str(), 1);
  std::string error;
  void* module = platform::LoadLibrary(BinDir() + "/libVNTRPRNT.so", &error);
  ASSERT_NE(module, nullptr) << error;
  auto entry = reinterpret_cast<VEntryPoint>(platform::GetProcAddress(module, "ENTRYPOINT"));
  auto setScript = reinterpret_cast<VSetDialogScript>(platform::GetProcAddress(module, "SetDialogScript"));
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(setScript, nullptr);
  ExportRecord record{};
  int32_t data = 0;
  int16_t result = -1;

  setScript("press 1\n");
  entry(kSelectorAbout, &record, &data, &result);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(DesktopModuleLoaded()) << "a scripted call loaded the desktop dialogs";

  // Interactive: the box is a Qt dialog; it is closed once it is up.
  std::string shownTitle;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      shownTitle = box->windowTitle().toStdString();
      box->reject();
    }
  });
  closer.start(20);
  setScript("");
  entry(kSelectorAbout, &record, &data, &result);
  closer.stop();
  EXPECT_TRUE(DesktopModuleLoaded());
  EXPECT_EQ(shownTitle, "About VantorPrint");
  unsetenv("VANTORPRINT_SYSTEM_DIR");
}

}  // namespace
}  // namespace vantor::test
