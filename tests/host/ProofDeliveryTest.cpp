// The finished proof goes where the user asked as a shell redirection would put it: through a
// link to its target, keeping an existing file's permissions, into a device or system name in
// place. Where it cannot go, the user is told why, and nothing at the place changes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

namespace fs = std::filesystem;

// Runs the proof command against different kinds of destination and checks what is left there
// afterwards. Place rows are destinations that must fail, with the expected reason; Target rows
// must succeed, and bring one function that sets up the destination before the run and one that
// inspects it after. Both test bodies make a source PNG in a fresh folder, run at 10 dpi, and
// check that no .partial file stays behind.
struct Place {
  const char* name;
  const char* png;     // relative to the test's folder
  const char* reason;  // the system's words for what is wrong
};

class ProofDelivery : public ::testing::TestWithParam<Place> {};

TEST_P(ProofDelivery, AnUnwritablePlaceIsReportedWithItsReason) {
  const std::string dir = vantor::test::MakeTempDir("proof-delivery");
  // One case uses this folder as the destination itself. The other leaves it alone and writes
  // below "missing", which is not created, so the checks for an existing, empty folder hold in
  // both.
  fs::create_directory(dir + "/folder");
  test::WritePng(dir + "/photo.png", test::PngSpec{});
  const std::string png = dir + "/" + GetParam().png;

  const ProgramRun run = RunVantorprint({"proof", dir + "/photo.png", "--png", png, "--dpi", "10"}, dir + "/config");
  EXPECT_EQ(run.status, 1) << run.err;
  // The message must repeat the path exactly as it was given, followed by the system's reason.
  EXPECT_NE(run.err.find("cannot write " + png + ": " + GetParam().reason), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_directory(dir + "/folder"));
  EXPECT_TRUE(fs::is_empty(dir + "/folder"));
  EXPECT_FALSE(fs::exists(png + ".partial"));
}

INSTANTIATE_TEST_SUITE_P(Places, ProofDelivery,
                         ::testing::Values(Place{"MissingFolder", "missing/proof.png", "No such file or directory"},
                                           Place{"AFolder", "folder", "Is a directory"}),
                         [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

// Compares the eight signature bytes at position 0 only, so empty or cut-off content fails but the
// image data is not decoded.
bool IsPng(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

struct Target {
  const char* name;
  std::function<void(const std::string& dir)> prepare;  // makes dir/proof.png (and what it leads to)
  std::function<void(const std::string& dir, const ProgramRun& run)> check;
};

class ProofTarget : public ::testing::TestWithParam<Target> {};

TEST_P(ProofTarget, IsWrittenAsAShellRedirectionWould) {
  const std::string dir = vantor::test::MakeTempDir("proof-target");
  test::WritePng(dir + "/photo.png", test::PngSpec{});
  // The destination must be in place before the program starts, since how it is written depends on
  // what is found there.
  GetParam().prepare(dir);
  const ProgramRun run =
      RunVantorprint({"proof", dir + "/photo.png", "--png", dir + "/proof.png", "--dpi", "10"}, dir + "/config");
  EXPECT_EQ(run.status, 0) << run.err;
  GetParam().check(dir, run);
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Places, ProofTarget,
    ::testing::Values(
        Target{"ANewFile", [](const std::string&) {},
               [](const std::string& d, const ProgramRun&) {
                 EXPECT_TRUE(IsPng(vantor::test::ReadFileOrEmpty(d + "/proof.png")));
               }},
        Target{"AFileKeepsItsPermissions",
               [](const std::string& d) {
                 // The old content is not a PNG, so the signature check passes only if the file
                 // was really rewritten.
                 vantor::test::WriteFileOrDie(d + "/proof.png", "earlier");
                 // Mode 0600 differs from the 0644 a new file gets under the common umask 022, so
                 // a replacement that lost the old permissions would show.
                 fs::permissions(d + "/proof.png", fs::perms::owner_read | fs::perms::owner_write);
               },
               [](const std::string& d, const ProgramRun&) {
                 EXPECT_TRUE(IsPng(vantor::test::ReadFileOrEmpty(d + "/proof.png")));
                 EXPECT_EQ(fs::status(d + "/proof.png").permissions() & fs::perms::all,
                           fs::perms::owner_read | fs::perms::owner_write);
               }},
        Target{"ALinkLeadsToItsTarget",
               [](const std::string& d) {
                 fs::create_directory(d + "/sheets");
                 vantor::test::WriteFileOrDie(d + "/sheets/kept.png", "earlier");
                 // A relative link target is resolved from the folder that holds the link, not
                 // from the program's working directory.
                 fs::create_symlink("sheets/kept.png", d + "/proof.png");
               },
               [](const std::string& d, const ProgramRun&) {
                 // is_symlink looks at the link itself; renaming a finished file over it would
                 // leave a regular file here and the old text in sheets/kept.png.
                 EXPECT_TRUE(fs::is_symlink(d + "/proof.png"));
                 EXPECT_TRUE(IsPng(vantor::test::ReadFileOrEmpty(d + "/sheets/kept.png")));
               }},
        // As /dev/stdout is: a link into /proc, written in place, the link left alone.
        Target{"ALinkToStandardOutput",
               [](const std::string& d) { fs::create_symlink("/proc/self/fd/1", d + "/proof.png"); },
               [](const std::string& d, const ProgramRun& run) {
                 EXPECT_TRUE(fs::is_symlink(d + "/proof.png"));
                 // The signature must be the first thing on standard output, so a message printed
                 // ahead of the image would fail this too.
                 EXPECT_TRUE(IsPng(run.out)) << run.out.size() << " bytes on standard output";
               }},
        Target{"AFifo",
               [](const std::string& d) {
                 ASSERT_EQ(::mkfifo((d + "/proof.png").c_str(), 0600), 0);
                 // A reader that keeps what it reads; it ends when the writer closes (or after 10 s).
                 const std::string reader =
                     "timeout 10 cat " + d + "/proof.png > " + d + "/read.png 2>/dev/null </dev/null &";
                 // The reader has to be started first, because opening a FIFO for writing blocks
                 // until someone opens it for reading. It runs in the background, so status 0 says
                 // only that the shell launched it.
                 ASSERT_EQ(std::system(reader.c_str()), 0);
               },
               [](const std::string& d, const ProgramRun&) {
                 EXPECT_EQ(fs::status(d + "/proof.png").type(), fs::file_type::fifo);
                 // The reader may still be copying when the program has ended, so this polls up to
                 // 50 times, 20 ms apart, about one second in all.
                 for (int i = 0; i < 50 && !IsPng(vantor::test::ReadFileOrEmpty(d + "/read.png")); ++i)
                   ::usleep(20000);
                 EXPECT_TRUE(IsPng(vantor::test::ReadFileOrEmpty(d + "/read.png")));
               }}),
    [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::host::e2e
