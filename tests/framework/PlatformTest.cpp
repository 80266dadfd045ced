#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "tests/support/TestSupport.h"

namespace vantor::platform {
namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Platform, ConfigFilesLiveInTheUsersConfigFolder) {
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(ConfigFilePath(".ini"), "/cfg/vantorprint/VNTRPRNT.ini");
  }
  ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  ScopedEnv home("HOME", "/home/u");
  EXPECT_EQ(ConfigFilePath(".inl"), "/home/u/.config/vantorprint/VNTRPRNT.inl");
}

TEST(Platform, SystemFolderAndMeasureFollowTheEnvironment) {
  {
    ScopedEnv dir("VANTORPRINT_SYSTEM_DIR", "/opt/vp");
    EXPECT_EQ(SystemDir(), "/opt/vp");
  }
  ScopedEnv dir("VANTORPRINT_SYSTEM_DIR", nullptr);
  EXPECT_EQ(SystemDir(), "/usr/share/vantorprint");
  {
    ScopedEnv m("VANTORPRINT_MEASURE", "us");
    EXPECT_FALSE(IsMetricMeasure());
  }
  ScopedEnv m("VANTORPRINT_MEASURE", "metric");
  EXPECT_TRUE(IsMetricMeasure());
}

TEST(Platform, ModulePathIsThisProgram) {
  const std::string path = ModulePath();
  EXPECT_TRUE(FileExists(path)) << path;
  EXPECT_EQ(path.rfind(ModuleDir() + "/", 0), 0u);
}

TEST(Platform, FilesAreWrittenAtomicallyAndListedBySuffix) {
  const std::string dir = test::MakeTempDir("platform");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(JoinPath(dir, "sub/b.PCF"), "two", &error)) << error;
  ASSERT_TRUE(WriteFileAtomically(JoinPath(dir + "/", "sub/a.pcf"), std::string("\0x", 2)));
  ASSERT_TRUE(WriteFileAtomically(JoinPath(dir, "sub/c.pdb"), ""));
  EXPECT_EQ(ReadWholeFile(dir + "/sub/a.pcf"), std::string("\0x", 2));
  EXPECT_EQ(ListFiles(dir + "/sub", ".pcf"), (std::vector<std::string>{"a.pcf", "b.PCF"}));
  EXPECT_TRUE(ListFiles(dir + "/none", ".pcf").empty());
  EXPECT_TRUE(RemoveFile(dir + "/sub/c.pdb"));
  EXPECT_FALSE(FileExists(dir + "/sub/c.pdb"));
  EXPECT_FALSE(FileExists(dir + "/sub"));  // a folder is not a file

  EXPECT_EQ(ReadWholeFile(dir + "/missing", &error), std::nullopt);
  EXPECT_NE(error.find(dir + "/missing"), std::string::npos) << error;
  EXPECT_FALSE(WriteFileAtomically(dir + "/sub/a.pcf/x", "y", &error));
  EXPECT_FALSE(error.empty());
}

TEST(Platform, LibrariesLoadAndMissingOnesExplainWhy) {
  std::string error;
  EXPECT_EQ(LoadLibrary("/nonexistent/libOSTSOCK.so", &error), nullptr);
  EXPECT_NE(error.find("libOSTSOCK.so"), std::string::npos) << error;
  void* libc = LoadLibrary("libc.so.6", &error);
  ASSERT_NE(libc, nullptr) << error;
  EXPECT_NE(GetProcAddress(libc, "strlen"), nullptr);
  EXPECT_EQ(GetProcAddress(libc, "NoSuchSymbolAnywhere"), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "strlen"), nullptr);
  FreeLibrary(libc);
}

TEST(Platform, CtrlCIsSeenOnce) {
  InstallInterruptHandler();
  ConsumeInterrupt();
  EXPECT_FALSE(InterruptPending());
  std::raise(SIGINT);
  EXPECT_TRUE(InterruptPending());
  EXPECT_TRUE(ConsumeInterrupt());
  EXPECT_FALSE(ConsumeInterrupt());
}

}  // namespace
}  // namespace vantor::platform
