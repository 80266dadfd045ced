// The settings file is the same file on both systems: the Windows module under Wine writes,
// byte for byte, what the Linux module writes for the same choices, and each reads the other's
// back (a print without options then uses the stored model and its options).
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/wait.h>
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
// Program Files) they go to the user's application data folder instead. Root writes into any
// folder, so as root the program runs as the unprivileged user "nobody", in a prefix of its own.
TEST(Win32SettingsPlace, ReadOnlyModuleFolderFallsBackToAppData) {
  VANTOR_REQUIRE_WINE();
  const Install windows("read-only");
  const std::string dir = MakeTempDir("win32-readonly");
  const std::string image = WindowsPath(SourceDir() + "/samples/sample.tif");
  const std::string job = dir + "/out/job.ps";
  fs::create_directories(dir + "/out");
  std::string prefix = PrefixDir();
  WineRun run;
  const auto readOnly = [&] {
    fs::permissions(windows.Dir(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  };
  if (::geteuid() != 0) {
    readOnly();
    run = windows.Run({"print", image, "-m", "Vantor Delma", "--output", WindowsPath(job)}, FixedEnvironment());
  } else {
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || std::system("command -v runuser >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "running as root, and there is no user \"nobody\" to run as";
    prefix = dir + "/prefix";
    for (const char* sub : {"/prefix", "/home", "/out"}) {
      fs::create_directories(dir + sub);
      ASSERT_EQ(::chown((dir + sub).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    for (const std::string& d : {dir, windows.Dir()})
      fs::permissions(d, fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                      fs::perm_options::add);
    readOnly();
    const std::string environment = "HOME='" + dir + "/home' WINEPREFIX='" + prefix +
                                    "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' DISPLAY= SOURCE_DATE_EPOCH=1766052000";
    const std::string command = "runuser -u nobody -- env " + environment + " timeout -k 5 120 wine '" + windows.Dir() +
                                "/vantorprint.exe' print '" + image + "' -m 'Vantor Delma' --output '" + WindowsPath(job) +
                                "' >/dev/null 2>'" + dir + "/err'";
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = ReadFileOrEmpty(dir + "/err");
    std::system(("runuser -u nobody -- env WINEPREFIX='" + prefix + "' wineserver -k >/dev/null 2>&1").c_str());
  }
  fs::permissions(windows.Dir(), fs::perms::owner_write, fs::perm_options::add);
  ASSERT_EQ(run.status, host::kExitPrinted) << run.err;
  EXPECT_TRUE(fs::exists(job));
  EXPECT_FALSE(fs::exists(windows.SettingsFile()));
  bool found = false;
  for (const auto& entry : fs::recursive_directory_iterator(prefix + "/drive_c/users"))
    if (entry.path().filename() == "VNTRPRNT.ini" && entry.path().parent_path().filename() == "VantorPrint")
      found = true;
  EXPECT_TRUE(found) << "no VantorPrint\\VNTRPRNT.ini under the user's application data";
}

}  // namespace
}  // namespace vantor::test::wine
