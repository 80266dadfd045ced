// `vantorprint print` naming a model, port, option or value the dialog does not offer: a plain
// message naming what is wrong and what there is, once, without the dialog script's internals,
// and the usage exit status; a queue asked for while no scheduler runs says so instead.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/ExitStatus.h"
#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

// Runs the whole program on a small generated image with one wrong choice per run, then checks the
// exit status and standard error. SetUp prepares the image and an isolated environment in a
// temporary directory, and Print puts the command and the image ahead of the arguments of a case.
// A table row supplies arguments, status and message text; the separate last test replaces the
// scheduler address in the environment before it calls Print.
struct UnknownChoiceCase {
  const char* name;
  std::vector<std::string> args;  // after "print IMAGE"
  int status;
  const char* message;  // in standard error
};

void PrintTo(const UnknownChoiceCase& c, std::ostream* out) { *out << c.name; }

const UnknownChoiceCase kCases[] = {
    {"Model", {"-m", "Vantor Nosuch"}, kExitUsage,
     "unknown printer model \"Vantor Nosuch\"; the models are: Vantor Cordo, "},
    {"FilePort", {"-c", "PostScript File", "-p", "Nosuch"}, kExitUsage, "\"Nosuch\" for PostScript File; the "},
    {"Option", {"-m", "Vantor Lumo", "-o", "Bogus=1"}, kExitUsage,
     "\"Bogus\" is not an option of Vantor Lumo; see vantorprint list options \"Vantor Lumo\""},
    {"Value", {"-m", "Vantor Lumo", "-o", "Media Size=Bogus"}, kExitUsage,
     "\"Bogus\" is not a value of \"Media Size\": Letter, A4, "},
    {"QueueWithoutScheduler", {"-c", "Printer Driver", "-p", "QUEUE"}, kExitFailed,
     "the print system is not running: the printer \"QUEUE\" cannot be reached"},
};

class UnknownChoice : public ::testing::TestWithParam<UnknownChoiceCase> {
 protected:
  void SetUp() override {
    dir_ = vantor::test::MakeTempDir("unknown-choice");
    image_ = dir_ + "/photo.tif";
    test::TiffSpec spec;
    spec.width = 5;
    spec.height = 4;
    spec.samples = 3;
    spec.photometric = PHOTOMETRIC_RGB;
    test::WriteTiff(image_, spec);
    // The socket path is one that nothing here creates, so a scheduler running on the machine is
    // not reached. The empty display names leave no X or Wayland desktop to connect to.
    env_ = {{"CUPS_SERVER", dir_ + "/no-scheduler.sock"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"HOME", dir_}};
  }
  ProgramRun Print(std::vector<std::string> args) {
    args.insert(args.begin(), {"print", image_});
    return RunVantorprint(args, dir_ + "/config", env_, dir_);
  }
  static void ExpectOnlyThePlainMessage(const ProgramRun& run) {
    EXPECT_EQ(run.err.find("dialog script"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("nothing was printed"), std::string::npos) << run.err;
  }

  std::string dir_, image_;
  std::map<std::string, std::string> env_;
};

TEST_P(UnknownChoice, SaysWhatIsWrongAndWhatThereIs) {
  const UnknownChoiceCase& c = GetParam();
  const ProgramRun run = Print(c.args);
  EXPECT_EQ(run.status, c.status) << run.err;
  const size_t at = run.err.find(c.message);
  EXPECT_NE(at, std::string::npos) << run.err;
  // Without this guard a missing message would search from npos + 1, which wraps to 0, and add a
  // second, misleading failure.
  if (at != std::string::npos) {
    EXPECT_EQ(run.err.find(c.message, at + 1), std::string::npos) << "said twice: " << run.err;
  }
  ExpectOnlyThePlainMessage(run);
  // A rejected choice must leave no output beside photo.tif.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/photo.ps")) << run.err;
}

INSTANTIATE_TEST_SUITE_P(CommandLines, UnknownChoice, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnknownChoice, AnUnknownQueueOfARunningSchedulerNamesTheQueues) {
  vantor::test::PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << cups.Problem();
  ASSERT_TRUE(cups.AddRawQueue("office-laser", "socket://127.0.0.118:9")) << cups.Problem();
  // Replaces the dead socket from SetUp. The same QUEUE argument that ends in kExitFailed without
  // a scheduler must now end in kExitUsage, because the list of queues can be read.
  env_["CUPS_SERVER"] = cups.SocketPath();
  const ProgramRun run = Print({"-c", "Printer Driver", "-p", "QUEUE"});
  EXPECT_EQ(run.status, kExitUsage) << run.err;
  EXPECT_NE(run.err.find("no printer queue is named \"QUEUE\"; the queues are: office-laser"), std::string::npos)
      << run.err;
  ExpectOnlyThePlainMessage(run);
}

}  // namespace
}  // namespace vantor::host::e2e
