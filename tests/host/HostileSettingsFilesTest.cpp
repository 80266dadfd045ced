// The settings file and the custom-size file as users' machines hold them, through real
// `vantorprint print` runs: whatever is in their place (a file that cannot be read, a link to a
// file or to a device, a FIFO, a folder, a huge file, values out of range), the job prints, the
// user is told what is wrong, and nothing in that place is replaced by something else.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tests/host/EndToEndSupport.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

std::string Sample() { return vantor::test::SourceDir() + "/samples/sample.tif"; }

struct Place {
  std::string config;  // XDG_CONFIG_HOME
  std::string dir;     // its vantorprint folder
  std::string ini, inl;
  std::string out;     // the job
};

Place NewPlace(const char* hint) {
  Place p;
  p.config = vantor::test::MakeTempDir(hint);
  p.dir = p.config + "/vantorprint";
  ::mkdir(p.dir.c_str(), 0700);
  p.ini = p.dir + "/VNTRPRNT.ini";
  p.inl = p.dir + "/VNTRPRNT.inl";
  p.out = p.config + "/job.ps";
  return p;
}

// A print with the model that keeps a custom size, so both files are read and written.
ProgramRun Print(const Place& p, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"print", Sample(), "-m", "Vantor Estra", "--output", p.out};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunVantorprint(args, p.config);
}

std::string KindOf(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  if (S_ISLNK(st.st_mode)) {
    char target[512];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    return "link to " + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISDIR(st.st_mode)) return "folder";
  if (S_ISREG(st.st_mode)) return "file";
  return "other";
}

unsigned ModeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The scale field of a settings file: after five flags, the channel and layout texts, the
// separation and four more texts (each with a one-byte length here).
std::size_t ScaleOffset(const std::string& bytes) {
  std::size_t pos = 10;
  auto text = [&] { pos += 1 + static_cast<uint8_t>(bytes.at(pos)); };
  text();
  text();
  pos += 8;
  for (int i = 0; i < 4; ++i) text();
  return pos;
}
int ScaleOf(const std::string& bytes) {
  const std::size_t at = ScaleOffset(bytes);
  return static_cast<uint8_t>(bytes.at(at)) | static_cast<uint8_t>(bytes.at(at + 1)) << 8;
}
std::string WithScale(std::string bytes, int scale) {
  const std::size_t at = ScaleOffset(bytes);
  bytes[at] = static_cast<char>(scale & 0xFF);
  bytes[at + 1] = static_cast<char>(scale >> 8);
  return bytes;
}

struct HostileCase {
  const char* name;
  // Puts the hostile thing in place; the good settings of an earlier print are at p.ini first.
  std::function<void(const Place&)> arrange;
  const char* message;  // what standard error must say ("" = nothing about the files)
  std::function<void(const Place&)> check;  // what is in place afterwards
  bool needsNonRoot = false;
  // The second print's scale ("" = the stored one).
  const char* scale = "";
};

// A regular file whose read fails (EINVAL for root, EACCES for anybody else).
constexpr char kReadError[] = "/proc/self/clear_refs";

void Replace(const std::string& path) { ::unlink(path.c_str()); }

const HostileCase kCases[] = {
    {"UnreadableSettings",
     [](const Place& p) { ::chmod(p.ini.c_str(), 0); },
     "The settings file",
     [](const Place& p) {
       EXPECT_EQ(KindOf(p.ini), "file");
       EXPECT_EQ(ModeOf(p.ini), 0u);
       ::chmod(p.ini.c_str(), 0600);
       EXPECT_NE(vantor::test::ReadFileOrEmpty(p.ini).find("Lab"), std::string::npos) << "the printers are gone";
     },
     true},
    {"SettingsLinkToAFile",
     [](const Place& p) {
       const std::string target = p.config + "/dotfiles-settings";
       ::rename(p.ini.c_str(), target.c_str());
       ::chmod(target.c_str(), 0640);
       ::symlink("../dotfiles-settings", p.ini.c_str());
     },
     "",
     [](const Place& p) {
       EXPECT_EQ(KindOf(p.ini), "link to ../dotfiles-settings");
       EXPECT_EQ(ModeOf(p.config + "/dotfiles-settings"), 0640u);
       EXPECT_EQ(ScaleOf(vantor::test::ReadFileOrEmpty(p.ini)), 150) << "the save did not reach the target";
     },
     false,
     "150"},
    {"SettingsReadError",
     [](const Place& p) { Replace(p.ini), ::symlink(kReadError, p.ini.c_str()); },
     "could not be read",
     [](const Place& p) { EXPECT_EQ(KindOf(p.ini), "link to " + std::string(kReadError)); }},
    {"SettingsLinkToDevNull",
     [](const Place& p) { Replace(p.ini), ::symlink("/dev/null", p.ini.c_str()); },
     "",
     [](const Place& p) { EXPECT_EQ(KindOf(p.ini), "link to /dev/null"); }},
    {"SettingsLinkToDevZero",
     [](const Place& p) { Replace(p.ini), ::symlink("/dev/zero", p.ini.c_str()); },
     "",
     [](const Place& p) { EXPECT_EQ(KindOf(p.ini), "link to /dev/zero"); }},
    {"SettingsFifo",
     [](const Place& p) { Replace(p.ini), ::mkfifo(p.ini.c_str(), 0600); },
     "is damaged: it is not a regular file",
     [](const Place& p) { EXPECT_EQ(KindOf(p.ini), "fifo"); }},
    {"SettingsFolder",
     [](const Place& p) { Replace(p.ini), ::mkdir(p.ini.c_str(), 0700); },
     "is damaged: it is not a regular file",
     [](const Place& p) { EXPECT_EQ(KindOf(p.ini), "folder"); }},
    {"SettingsHuge",
     [](const Place& p) { EXPECT_EQ(::truncate(p.ini.c_str(), 200 << 20), 0); },
     "is larger than 1024 KB",
     [](const Place& p) {
       struct stat st;
       ASSERT_EQ(::stat(p.ini.c_str(), &st), 0);
       EXPECT_EQ(st.st_size, 200 << 20);
     }},
    {"SettingsScaleOutOfRange",
     [](const Place& p) {
       vantor::test::WriteFileOrDie(p.ini, WithScale(vantor::test::ReadFileOrEmpty(p.ini), 5));
     },
     "",
     [](const Place& p) { EXPECT_EQ(ScaleOf(vantor::test::ReadFileOrEmpty(p.ini)), 10); }},
    {"CustomSizeUnreadable",
     [](const Place& p) { ::chmod(p.inl.c_str(), 0); },
     "The custom size file",
     [](const Place& p) {
       EXPECT_EQ(ModeOf(p.inl), 0u);
       ::chmod(p.inl.c_str(), 0600);
       EXPECT_NE(vantor::test::ReadFileOrEmpty(p.inl).find("[Estra]"), std::string::npos);
     },
     true},
    {"CustomSizeLinkToAFile",
     [](const Place& p) {
       const std::string target = p.config + "/custom-size";
       ::rename(p.inl.c_str(), target.c_str());
       ::chmod(target.c_str(), 0604);
       ::symlink(target.c_str(), p.inl.c_str());
     },
     "",
     [](const Place& p) {
       EXPECT_EQ(KindOf(p.inl), "link to " + p.config + "/custom-size");
       EXPECT_EQ(ModeOf(p.config + "/custom-size"), 0604u);
     }},
    {"CustomSizeLinkToDevZero",
     [](const Place& p) { Replace(p.inl), ::symlink("/dev/zero", p.inl.c_str()); },
     "",
     [](const Place& p) { EXPECT_EQ(KindOf(p.inl), "link to /dev/zero"); }},
    {"CustomSizeLinkToDevNull",
     [](const Place& p) { Replace(p.inl), ::symlink("/dev/null", p.inl.c_str()); },
     "",
     [](const Place& p) { EXPECT_EQ(KindOf(p.inl), "link to /dev/null"); }},
    {"CustomSizeFifo",
     [](const Place& p) { Replace(p.inl), ::mkfifo(p.inl.c_str(), 0600); },
     "The custom size file",
     [](const Place& p) { EXPECT_EQ(KindOf(p.inl), "fifo"); }},
    {"CustomSizeFolder",
     [](const Place& p) { Replace(p.inl), ::mkdir(p.inl.c_str(), 0700); },
     "The custom size file",
     [](const Place& p) { EXPECT_EQ(KindOf(p.inl), "folder"); }},
    {"CustomSizeHuge",
     [](const Place& p) { EXPECT_EQ(::truncate(p.inl.c_str(), 200 << 20), 0); },
     "is larger than 1024 KB",
     [](const Place& p) {
       struct stat st;
       ASSERT_EQ(::stat(p.inl.c_str(), &st), 0);
       EXPECT_EQ(st.st_size, 200 << 20);
     }},
};

class HostileFiles : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFiles, JobPrintsTheUserIsToldAndThePlaceIsKept) {
  const HostileCase& c = GetParam();
  if (c.needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  if (std::string(c.name) == "SettingsReadError" && ::access(kReadError, F_OK) != 0)
    GTEST_SKIP() << kReadError << " is not on this system";
  Place p = NewPlace(c.name);
  // Good files first: a printer list, a scale of 125 and a custom size.
  ASSERT_EQ(RunVantorprint({"printers", "add", "Lab", "127.0.0.1"}, p.config).status, 0);
  const ProgramRun first = Print(p, {"--scale", "125"});
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(KindOf(p.inl), "file");
  c.arrange(p);
  ::unlink(p.out.c_str());

  const ProgramRun run = *c.scale ? Print(p, {"--scale", c.scale}) : Print(p);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_GT(vantor::test::ReadFileOrEmpty(p.out).size(), 1000u) << "nothing was printed";
  if (*c.message) {
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Said once, not at every look at the file.
    EXPECT_EQ(run.err.find(c.message), run.err.rfind(c.message)) << run.err;
  } else {
    EXPECT_EQ(run.err.find("file"), std::string::npos) << run.err;
  }
  c.check(p);
}

INSTANTIATE_TEST_SUITE_P(Places, HostileFiles, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::host::e2e
