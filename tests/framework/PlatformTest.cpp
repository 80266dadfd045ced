/*
 * Exercises the platform layer against the real system: environment variables, files, shared
 * libraries, signals, locks and child processes. Tests that touch the disk work in a temporary
 * folder of their own, and ScopedEnv puts changed variables back. Failures are expected as return
 * values with an error text that often has to name the path involved. Several tests measure
 * elapsed time, with wide upper bounds so that a busy machine does not fail them.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestSupport.h"

namespace vantor::platform {
namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because a later setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value means the variable is to be absent during the test, which differs from setting
    // it to an empty string.
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// The inner block ends the first override before the second begins. With XDG_CONFIG_HOME unset,
// the path falls back to .config under HOME.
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
  // rfind with start position 0 can only match at the beginning, so this is a prefix test.
  EXPECT_EQ(path.rfind(ModuleDir() + "/", 0), 0u);
}

TEST(Platform, FilesAreWrittenAtomicallyAndListedBySuffix) {
  const std::string dir = test::MakeTempDir("platform");
  std::string error;
  // The sub folder does not exist yet; the write has to create it.
  ASSERT_TRUE(WriteFileAtomically(JoinPath(dir, "sub/b.PCF"), "two", &error)) << error;
  // The explicit length 2 keeps the leading NUL, which a plain literal would take as the end. The
  // extra slash after dir checks that JoinPath copes with one.
  ASSERT_TRUE(WriteFileAtomically(JoinPath(dir + "/", "sub/a.pcf"), std::string("\0x", 2)));
  ASSERT_TRUE(WriteFileAtomically(JoinPath(dir, "sub/c.pdb"), ""));
  EXPECT_EQ(ReadWholeFile(dir + "/sub/a.pcf"), std::string("\0x", 2));
  // The suffix is matched without regard to case, and bare names come back in sorted order
  // although b was written first.
  EXPECT_EQ(ListFiles(dir + "/sub", ".pcf"), (std::vector<std::string>{"a.pcf", "b.PCF"}));
  EXPECT_TRUE(ListFiles(dir + "/none", ".pcf").empty());
  EXPECT_TRUE(RemoveFile(dir + "/sub/c.pdb"));
  EXPECT_FALSE(FileExists(dir + "/sub/c.pdb"));
  EXPECT_FALSE(FileExists(dir + "/sub"));  // a folder is not a file

  EXPECT_EQ(ReadWholeFile(dir + "/missing", &error), std::nullopt);
  EXPECT_NE(error.find(dir + "/missing"), std::string::npos) << error;
  // a.pcf is a regular file, so nothing can be created beneath it, and the write must report that.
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
  // A null library is accepted and simply has no symbols, so a caller may look up without checking
  // the load first.
  EXPECT_EQ(GetProcAddress(nullptr, "strlen"), nullptr);
  FreeLibrary(libc);
}

TEST(Platform, CtrlCIsSeenOnce) {
  InstallInterruptHandler();
  // Drops an interrupt that may be left from earlier, so the test starts from a known state.
  ConsumeInterrupt();
  EXPECT_FALSE(InterruptPending());
  std::raise(SIGINT);
  // Asking whether an interrupt is pending leaves it pending; only consuming it clears it, hence
  // true and then false below.
  EXPECT_TRUE(InterruptPending());
  EXPECT_TRUE(ConsumeInterrupt());
  EXPECT_FALSE(ConsumeInterrupt());
}

}  // namespace
}  // namespace vantor::platform

namespace vantor::platform {
namespace {

TEST(OwnFiles, OnlyRegularFilesWithinTheBoundAreRead) {
  const std::string dir = test::MakeTempDir("own-files");
  test::WriteFileOrDie(dir + "/five", "12345");
  test::WriteFileOrDie(dir + "/six", "123456");
  ::symlink("five", (dir + "/link").c_str());
  ::symlink("nowhere", (dir + "/dangling").c_str());
  ::symlink("/dev/null", (dir + "/null").c_str());
  ::symlink("/dev/zero", (dir + "/zero").c_str());
  ::mkfifo((dir + "/fifo").c_str(), 0600);
  ::mkdir((dir + "/folder").c_str(), 0700);
  // This proc entry is write-only, which makes it a file that exists but cannot be read. Not every
  // kernel offers it, so its case is skipped where it is absent.
  const bool haveReadError = ::access("/proc/self/clear_refs", F_OK) == 0;
  ::symlink("/proc/self/clear_refs", (dir + "/read-error").c_str());
  // Links are judged by what they lead to: a dangling one counts as missing, and one to /dev/null
  // as a device.
  const struct {
    const char* name;
    OwnFileStatus status;
    const char* bytes;
  } cases[] = {
      {"five", OwnFileStatus::Read, "12345"},     {"link", OwnFileStatus::Read, "12345"},
      {"six", OwnFileStatus::TooLarge, ""},       {"missing", OwnFileStatus::Missing, ""},
      {"dangling", OwnFileStatus::Missing, ""},   {"null", OwnFileStatus::Device, ""},
      {"zero", OwnFileStatus::Device, ""},        {"fifo", OwnFileStatus::NotRegular, ""},
      {"folder", OwnFileStatus::NotRegular, ""},  {"read-error", OwnFileStatus::Unreadable, ""},
  };
  for (const auto& c : cases) {
    if (std::string(c.name) == "read-error" && !haveReadError) continue;
    // The bound is inclusive: with 5, the five-byte file is read whole and the six-byte one is
    // refused with no bytes. The fifo has no writer, so a plain blocking open would hang here.
    const OwnFile file = ReadOwnFile(dir + "/" + c.name, 5);
    EXPECT_EQ(file.status, c.status) << c.name;
    EXPECT_EQ(file.bytes, c.bytes) << c.name;
    if (c.status == OwnFileStatus::Unreadable) {
      EXPECT_NE(file.error.find(c.name), std::string::npos) << file.error;
    }
  }
}

TEST(OwnFiles, WritesGoThroughLinksAndKeepTheTargetsPermissions) {
  const std::string dir = test::MakeTempDir("own-links");
  ::mkdir((dir + "/dotfiles").c_str(), 0700);
  test::WriteFileOrDie(dir + "/dotfiles/settings", "old");
  ::chmod((dir + "/dotfiles/settings").c_str(), 0640);
  ::symlink("dotfiles/settings", (dir + "/middle").c_str());
  ::symlink((dir + "/middle").c_str(), (dir + "/settings").c_str());
  std::string error;
  // The chain runs from settings to middle to dotfiles/settings, mixing an absolute and a relative
  // link.
  ASSERT_TRUE(WriteFileThroughLinks(dir + "/settings", "new", &error)) << error;
  struct stat st;
  // lstat looks at the link itself, where stat would follow it. Both links must survive, since a
  // rename over the first would have replaced it with a plain file.
  ASSERT_EQ(::lstat((dir + "/settings").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::lstat((dir + "/middle").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(test::ReadFileOrEmpty(dir + "/dotfiles/settings"), "new");
  ASSERT_EQ(::stat((dir + "/dotfiles/settings").c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions, which must still be the 0640 set
  // above.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // A link to a file not made yet makes it.
  ::symlink("later", (dir + "/pending").c_str());
  ASSERT_TRUE(WriteFileThroughLinks(dir + "/pending", "x", &error)) << error;
  EXPECT_EQ(test::ReadFileOrEmpty(dir + "/later"), "x");
}

TEST(OwnFiles, LocksKeepOthersOutForABoundedWait) {
  // The folder for the lock file does not exist yet, so taking the lock has to make it.
  const std::string lock = test::MakeTempDir("own-locks") + "/new-folder/settings.lock";
  std::string error;
  const int first = LockFile(lock, true, 0, &error);
  ASSERT_GE(first, 0) << error;
  const uint64_t start = MonotonicMilliseconds();
  // The first lock is still held, and it conflicts even within the same process. The call must
  // give up after about 200 ms, neither at once nor much later.
  EXPECT_EQ(LockFile(lock, true, 200, &error), -1);
  const uint64_t waited = MonotonicMilliseconds() - start;
  EXPECT_GE(waited, 200u);
  EXPECT_LT(waited, 2000u);
  EXPECT_NE(error.find(lock), std::string::npos) << error;
  EXPECT_EQ(LockFile(lock, false, 0, &error), -1) << "a shared lock beside an exclusive one";

  // A holder that lets go during the wait hands the lock over.
  std::thread holder([first] {
    SleepMilliseconds(100);
    UnlockFile(first);
  });
  const int second = LockFile(lock, true, 5000, &error);
  // Joined before the assertion, because leaving the test with a thread still joinable would
  // terminate the process.
  holder.join();
  ASSERT_GE(second, 0) << error;
  UnlockFile(second);

  const int readerA = LockFile(lock, false, 0, &error);
  const int readerB = LockFile(lock, false, 0, &error);
  EXPECT_GE(readerA, 0);
  EXPECT_GE(readerB, 0) << "shared locks exclude each other";
  UnlockFile(readerA);
  UnlockFile(readerB);
}

}  // namespace
}  // namespace vantor::platform

namespace vantor::platform {
namespace {

TEST(Programs, RunWithOutputCapturedAndEndWithEverythingTheyStarted) {
  const std::string dir = test::MakeTempDir("programs");
  const std::string sh = FindProgram("sh");
  ASSERT_FALSE(sh.empty());
  EXPECT_EQ(FindProgram("no-such-program-here"), "");
  struct Case {
    const char* name;
    const char* script;
    unsigned timeoutMs;
    bool stopAtOnce;
    ProgramRun::Outcome outcome;
    int status;
    // Null means the log is not compared.
    const char* output;
  };
  // The first two scripts end by themselves. The other two start a 30 second sleep in the
  // background, note its process id and wait, so that only the time-out or the stop callback can
  // end them early.
  const Case cases[] = {
      {"exit status and both streams", "echo out; echo err >&2; exit 3", 5000, false, ProgramRun::Exited, 3,
       "out\nerr\n"},
      {"no input", "cat; echo done", 5000, false, ProgramRun::Exited, 0, "done\n"},
      {"time-out", "sleep 30 & echo $! > " "PIDFILE; wait", 300, false, ProgramRun::TimedOut, -1, nullptr},
      {"stopped", "sleep 30 & echo $! > " "PIDFILE; wait", 5000, true, ProgramRun::Interrupted, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pidFile = dir + "/pid", log = dir + "/log";
    // A pid file left by the previous case would trigger the stop callback too early and have the
    // wrong process checked.
    RemoveFile(pidFile);
    std::string script = c.script;
    // The 7 is the length of the word PIDFILE, which gives way to the real path.
    if (const size_t at = script.find("PIDFILE"); at != std::string::npos) script.replace(at, 7, pidFile);
    const uint64_t start = MonotonicMilliseconds();
    const ProgramRun run = RunProgram(sh, {"-c", script}, log, c.timeoutMs, [&] {
      // Waiting for the pid file makes sure that the background sleep has been started before the
      // stop is asked for.
      return c.stopAtOnce && FileExists(pidFile);
    });
    EXPECT_LT(MonotonicMilliseconds() - start, 5000u);
    EXPECT_EQ(run.outcome, c.outcome);
    if (c.outcome == ProgramRun::Exited) {
      EXPECT_EQ(run.exitStatus, c.status);
    }
    if (c.output) {
      EXPECT_EQ(ReadWholeFile(log).value_or(""), c.output);
    }
    if (const std::optional<std::string> pid = ReadWholeFile(pidFile)) {
      // The program's own child went with it.
      const pid_t child = static_cast<pid_t>(std::atol(pid->c_str()));
      ASSERT_GT(child, 0);
      // Gone, or a zombie waiting for whoever adopted it to collect it.
      auto ended = [child] {
        // Signal 0 delivers nothing and only tells whether the process can be signalled.
        if (::kill(child, 0) != 0) return true;
        const std::string stat = ReadWholeFile("/proc/" + std::to_string(child) + "/stat").value_or("");
        // The command name stands in parentheses and may itself contain blanks or parentheses, so
        // the search is for the last one. In "42 (sleep) Z 1" it is at index 9, and the state
        // letter follows at 11.
        const size_t close = stat.rfind(')');
        return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
      };
      bool gone = false;
      // The end of a child may show a little late, so it is polled up to 100 times, 10 ms apart.
      for (int i = 0; i < 100 && !gone; ++i) {
        gone = ended();
        if (!gone) SleepMilliseconds(10);
      }
      EXPECT_TRUE(gone) << "process " << child << " outlived the program";
    }
  }
  const ProgramRun missing = RunProgram(dir + "/missing", {}, dir + "/log", 1000);
  // A program that cannot be executed may be noticed before the start or only in the child, which
  // then exits with 127; both are accepted.
  EXPECT_TRUE(missing.outcome == ProgramRun::NotStarted ||
              (missing.outcome == ProgramRun::Exited && missing.exitStatus == 127));
}

TEST(Programs, TemporaryFoldersArePrivateAndGoWithTheirContents) {
  std::string error;
  const std::string folder = MakeTemporaryFolder("vantorprint-test", &error);
  ASSERT_FALSE(folder.empty()) << error;
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // Only the owner may read, write or enter the folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_TRUE(WriteFileAtomically(JoinPath(folder, "inner/file"), "x"));
  RemoveFolder(folder);
  EXPECT_NE(::stat(folder.c_str(), &st), 0);
}

}  // namespace
}  // namespace vantor::platform
