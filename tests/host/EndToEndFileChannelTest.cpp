// `vantorprint print --output PATH` as a user runs it from a shell: the path behaves as a
// redirection would (links, permissions, devices, blanks, long names), a signal cancels the job
// without touching the previous file, and a reader that goes away or stops reading fails the
// job instead of killing the program.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrevious = "the previous job\n";

struct Folder {
  std::string dir = vantor::test::MakeTempDir("e2e-file");
  std::string config = dir + "/config";
  std::string out = dir + "/out";

  Folder() { fs::create_directories(out); }

  // A grey image `width` x `height` pixels.
  std::string Image(int width, int height) const {
    const std::string path = dir + "/image-" + std::to_string(width) + "x" + std::to_string(height) + ".tif";
    if (!fs::exists(path)) {
      test::TiffSpec spec;
      spec.width = width;
      spec.height = height;
      spec.rowsPerStrip = 64;
      test::WriteTiff(path, spec);
    }
    return path;
  }
  // Names in the output folder that look like leftovers of an unfinished job.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out)) {
      const std::string name = e.path().filename().string();
      if (name.rfind(".vantorprint-", 0) == 0 || name.find(".part") != std::string::npos) names.push_back(name);
    }
    return names;
  }
};

std::vector<std::string> PrintArgs(const std::string& image, const std::string& output) {
  return {"print", image, "-m", "Vantor Delma", "-c", "PostScript File", "-p", "Binary", "--output", output};
}

bool IsJob(const std::string& bytes) { return bytes.rfind("%!PS", 0) == 0 && bytes.find("%%EndData") != std::string::npos; }

struct PathCase {
  const char* name;
  // Prepares the folder and returns the --output argument.
  std::function<std::string(const Folder&)> setup;
  int status;
  // Checks what the folder (and the program's standard output) holds afterwards.
  std::function<void(const Folder&, const ProgramRun&)> check;
  bool skipAsRoot = false;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

const PathCase kPathCases[] = {
    {"SymlinkLeadsToItsTarget",
     [](const Folder& f) {
       vantor::test::WriteFileOrDie(f.out + "/target.ps", kPrevious);
       fs::create_symlink("target.ps", f.out + "/link.ps");
       return f.out + "/link.ps";
     },
     0,
     [](const Folder& f, const ProgramRun&) {
       EXPECT_TRUE(fs::is_symlink(fs::symlink_status(f.out + "/link.ps"))) << "the link stays a link";
       EXPECT_TRUE(IsJob(vantor::test::ReadFileOrEmpty(f.out + "/target.ps"))) << "the target holds the job";
     }},
    {"ExistingFileKeepsItsPermissions",
     [](const Folder& f) {
       vantor::test::WriteFileOrDie(f.out + "/private.ps", kPrevious);
       fs::permissions(f.out + "/private.ps", fs::perms::owner_read | fs::perms::owner_write);
       return f.out + "/private.ps";
     },
     0,
     [](const Folder& f, const ProgramRun&) {
       EXPECT_EQ(ModeOf(f.out + "/private.ps"), 0600u);
       EXPECT_TRUE(IsJob(vantor::test::ReadFileOrEmpty(f.out + "/private.ps")));
     }},
    {"ReadOnlyFileIsRefused",
     [](const Folder& f) {
       vantor::test::WriteFileOrDie(f.out + "/locked.ps", kPrevious);
       fs::permissions(f.out + "/locked.ps", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       return f.out + "/locked.ps";
     },
     1,
     [](const Folder& f, const ProgramRun& run) {
       EXPECT_EQ(vantor::test::ReadFileOrEmpty(f.out + "/locked.ps"), kPrevious);
       EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.err;
     },
     true},
    {"BlanksAroundTheNameArePartOfIt",
     [](const Folder& f) {
       vantor::test::WriteFileOrDie(f.out + "/victim.ps", kPrevious);
       return f.out + "/victim.ps ";
     },
     0,
     [](const Folder& f, const ProgramRun&) {
       EXPECT_EQ(vantor::test::ReadFileOrEmpty(f.out + "/victim.ps"), kPrevious);
       EXPECT_TRUE(IsJob(vantor::test::ReadFileOrEmpty(f.out + "/victim.ps ")));
     }},
    {"NameAtTheFileSystemLimit",
     [](const Folder& f) { return f.out + "/" + std::string(252, 'n') + ".ps"; },
     0,
     [](const Folder& f, const ProgramRun&) {
       EXPECT_TRUE(IsJob(vantor::test::ReadFileOrEmpty(f.out + "/" + std::string(252, 'n') + ".ps")));
     }},
    {"CharacterDeviceIsWrittenInPlace", [](const Folder&) { return std::string("/dev/null"); }, 0,
     [](const Folder&, const ProgramRun&) {
       struct stat st {};
       ASSERT_EQ(::stat("/dev/null", &st), 0);
       EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null is still the device";
     }},
    {"StandardOutputIsWrittenInPlace", [](const Folder&) { return std::string("/dev/stdout"); }, 0,
     [](const Folder&, const ProgramRun& run) {
       EXPECT_TRUE(fs::is_symlink(fs::symlink_status("/dev/stdout"))) << "/dev/stdout is still the system's link";
       EXPECT_TRUE(IsJob(run.out)) << "the job went to standard output";
     }},
};

class EndToEndFilePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(EndToEndFilePath, BehavesAsAShellRedirection) {
  const PathCase& c = GetParam();
  if (c.skipAsRoot && ::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
  Folder f;
  const std::string output = c.setup(f);
  const ProgramRun run = RunVantorprint(PrintArgs(f.Image(23, 17), output), f.config);
  EXPECT_EQ(run.status, c.status) << run.err;
  c.check(f, run);
  EXPECT_TRUE(f.Leftovers().empty()) << f.Leftovers()[0];
}

INSTANTIATE_TEST_SUITE_P(Paths, EndToEndFilePath, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl-C, SIGTERM and SIGHUP in the middle of a job: the previous file is untouched, no
// temporary file stays, and the program says the job was cancelled.
TEST(EndToEndFileSignals, ASignalCancelsTheJobAndKeepsThePreviousFile) {
  Folder f;
  // Large enough that the job is still being written when the signal arrives.
  const std::string image = f.Image(4000, 2000);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string path = f.out + "/job.ps";
    vantor::test::WriteFileOrDie(path, kPrevious);
    BackgroundRun run(PrintArgs(image, path), f.config);
    // The temporary file appears once the job's head is written.
    for (int i = 0; i < 20000 && f.Leftovers().empty() && !run.Exited(); ++i) ::usleep(500);
    ASSERT_FALSE(f.Leftovers().empty()) << "the job never started";
    run.Signal(signal);
    const ProgramRun done = run.Wait();
    EXPECT_EQ(done.status, 1) << done.err;
    EXPECT_NE(done.err.find("cancelled"), std::string::npos) << done.err;
    EXPECT_EQ(vantor::test::ReadFileOrEmpty(path), kPrevious);
    EXPECT_TRUE(f.Leftovers().empty());
  }
}

// A pipe or FIFO whose reader leaves after the first bytes: the job fails with a message and
// the program is not killed by SIGPIPE.
TEST(EndToEndFilePipes, AReaderThatGoesAwayFailsTheJob) {
  Folder f;
  const std::string image = f.Image(600, 600);  // far more than a pipe's buffer
  for (bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "FIFO" : "pipe on standard output");
    int readEnd = -1;
    std::unique_ptr<BackgroundRun> run;
    if (fifo) {
      const std::string path = f.out + "/fifo";
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      run = std::make_unique<BackgroundRun>(PrintArgs(image, path), f.config);
      readEnd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } else {
      int fds[2];
      ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
      run = std::make_unique<BackgroundRun>(PrintArgs(image, "/dev/stdout"), f.config, fds[1]);
      ::close(fds[1]);
      readEnd = fds[0];
    }
    ASSERT_GE(readEnd, 0);
    char head[100];
    EXPECT_EQ(::read(readEnd, head, sizeof head), static_cast<ssize_t>(sizeof head));
    ::close(readEnd);
    const ProgramRun done = run->Wait();
    EXPECT_EQ(done.status, 1) << "141 is death by SIGPIPE\n" << done.err;
    EXPECT_NE(done.err.find("the reader went away"), std::string::npos) << done.err;
    if (fifo) fs::remove(f.out + "/fifo");
  }
}

// A FIFO nobody reads, or whose reader stops reading, still obeys Ctrl-C.
TEST(EndToEndFilePipes, AStalledFifoObeysCtrlC) {
  Folder f;
  const std::string image = f.Image(600, 600);
  for (bool reader : {false, true}) {
    SCOPED_TRACE(reader ? "reader stops reading" : "no reader");
    const std::string path = f.out + "/fifo";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    BackgroundRun run(PrintArgs(image, path), f.config);
    // A reader that takes nothing: the pipe fills and every write waits.
    const int readEnd = reader ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    ::usleep(300 * 1000);
    EXPECT_FALSE(run.Exited());
    run.Signal(SIGINT);
    const ProgramRun done = run.Wait(10);
    EXPECT_EQ(done.status, 1) << done.err;
    EXPECT_NE(done.err.find("cancelled"), std::string::npos) << done.err;
    if (readEnd >= 0) ::close(readEnd);
    fs::remove(path);
  }
}

}  // namespace
}  // namespace vantor::host::e2e
