// The settings file is the same file on both systems: the Windows module under Wine writes,
// byte for byte, what the Linux module writes for the same choices, and each reads the other's
// back (a print without options then uses the stored model and its options).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/ExitStatus.h"
#include "tests/support/TestSupport.h"
#include "tests/win32/WineSession.h"

namespace vantor::test::wine {
namespace {

namespace fs = std::filesystem;

struct Choices {
  const char* name;
  std::vector<std::string> options;
};

void PrintTo(const Choices& c, std::ostream* out) { *out << c.name; }

const Choices kChoices[] = {
    {"LumoA4Landscape", {"-m", "Vantor Lumo", "-o", "Media Size=A4", "--landscape", "-p", "Binary"}},
    {"FennoFitCentredCopies", {"-m", "Vantor Fenno", "--fit", "--center", "-n", "3"}},
    {"KeltoScaledOptions", {"-m", "Vantor Kelto", "--scale", "40", "-o", "Quality=Enhanced"}},
};

// The output file is named relative to the working folder, so both systems store the same
// name for it.
std::vector<std::string> Print(const std::string& image, const std::vector<std::string>& options) {
  std::vector<std::string> args{"print", image, "--output", "job.ps"};
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

class Win32Settings : public ::testing::TestWithParam<Choices> {
 protected:
  void SetUp() override {
    VANTOR_REQUIRE_WINE();
    dir_ = MakeTempDir("win32-settings");
    image_ = SourceDir() + "/samples/sample.tif";
    fs::create_directories(dir_ + "/linux");
    fs::create_directories(dir_ + "/windows");
  }

  WineRun OnLinux(const std::vector<std::string>& options) {
    return RunLinux(Print(image_, options), dir_ + "/config", FixedEnvironment(), dir_ + "/linux");
  }
  WineRun OnWindows(const Install& windows, const std::vector<std::string>& options) {
    return windows.Run(Print(WindowsPath(image_), options), FixedEnvironment(), dir_ + "/windows");
  }
  std::string LinuxJob() const { return ReadFileOrEmpty(dir_ + "/linux/job.ps"); }
  std::string WindowsJob() const { return ReadFileOrEmpty(dir_ + "/windows/job.ps"); }

  std::string dir_, image_;
};

TEST_P(Win32Settings, WindowsWritesTheLinuxFile) {
  const Install windows("settings");
  const WineRun linux = OnLinux(GetParam().options);
  ASSERT_EQ(linux.status, host::kExitPrinted) << linux.err;
  const WineRun win = OnWindows(windows, GetParam().options);
  ASSERT_EQ(win.status, host::kExitPrinted) << win.err;
  const std::string expected = ReadFileOrEmpty(LinuxSettingsFile(dir_ + "/config"));
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(ReadFileOrEmpty(windows.SettingsFile()) == expected)
      << "the Windows settings file differs from the Linux one (" << expected.size() << " bytes)";
}

// Each system prints without options from the other's file what it prints from its own, and
// that is not what it prints with no stored choices at all.
TEST_P(Win32Settings, WindowsReadsTheLinuxFile) {
  ASSERT_EQ(OnLinux(GetParam().options).status, host::kExitPrinted);
  ASSERT_EQ(OnLinux({}).status, host::kExitPrinted);
  const std::string fromOwnFile = LinuxJob();
  const Install windows("reads-linux");
  fs::copy_file(LinuxSettingsFile(dir_ + "/config"), windows.SettingsFile());
  const WineRun win = OnWindows(windows, {});
  ASSERT_EQ(win.status, host::kExitPrinted) << win.err;
  EXPECT_TRUE(WindowsJob() == fromOwnFile) << "the Windows print from the Linux file differs from the Linux print";
  const Install fresh("defaults");
  ASSERT_EQ(OnWindows(fresh, {}).status, host::kExitPrinted);
  EXPECT_FALSE(WindowsJob() == fromOwnFile) << "the stored choices made no difference to the job";
}

TEST_P(Win32Settings, LinuxReadsTheWindowsFile) {
  const Install windows("read-by-linux");
  ASSERT_EQ(OnWindows(windows, GetParam().options).status, host::kExitPrinted);
  ASSERT_EQ(OnWindows(windows, {}).status, host::kExitPrinted);
  const std::string fromOwnFile = WindowsJob();
  fs::create_directories(dir_ + "/config/vantorprint");
  fs::copy_file(windows.SettingsFile(), LinuxSettingsFile(dir_ + "/config"));
  const WineRun linux = OnLinux({});
  ASSERT_EQ(linux.status, host::kExitPrinted) << linux.err;
  EXPECT_TRUE(LinuxJob() == fromOwnFile) << "the Linux print from the Windows file differs from the Windows print";
  const WineRun defaults = RunLinux(Print(image_, {}), dir_ + "/fresh-config", FixedEnvironment(), dir_ + "/linux");
  ASSERT_EQ(defaults.status, host::kExitPrinted);
  EXPECT_FALSE(LinuxJob() == fromOwnFile) << "the stored choices made no difference to the job";
}

INSTANTIATE_TEST_SUITE_P(Choices, Win32Settings, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// The module writes its settings beside itself; where it cannot (a read-only folder, as under
// Program Files) they go to the user's application data folder instead.
TEST(Win32SettingsPlace, ReadOnlyModuleFolderFallsBackToAppData) {
  VANTOR_REQUIRE_WINE();
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const Install windows("read-only");
  const std::string dir = MakeTempDir("win32-readonly-job");
  // Wine maps a Unix folder without write permission to a folder Windows cannot write in.
  fs::permissions(windows.Dir(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const WineRun run = windows.Run({"print", WindowsPath(SourceDir() + "/samples/sample.tif"), "-m", "Vantor Delma",
                                   "--output", WindowsPath(dir + "/job.ps")},
                                  FixedEnvironment());
  fs::permissions(windows.Dir(), fs::perms::owner_write, fs::perm_options::add);
  ASSERT_EQ(run.status, host::kExitPrinted) << run.err;
  EXPECT_FALSE(fs::exists(windows.SettingsFile()));
  bool found = false;
  for (const auto& entry : fs::recursive_directory_iterator(PrefixDir() + "/drive_c/users"))
    if (entry.path().filename() == "VNTRPRNT.ini" && entry.path().parent_path().filename() == "VantorPrint")
      found = true;
  EXPECT_TRUE(found) << "no VantorPrint\\VNTRPRNT.ini under the user's application data";
}

}  // namespace
}  // namespace vantor::test::wine
