// A job or a proof written over the image it comes from would destroy the picture (tab
// completion picks photo.tif as easily as photo.ps): such a command is refused before anything
// is written, and the image keeps every byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

namespace fs = std::filesystem;

struct Overwrite {
  const char* name;
  std::vector<std::string> args;  // IMAGE and TARGET stand for the paths
  const char* target;             // relative to the test's folder; a link to the image when it differs
};

class OutputOverTheImage : public ::testing::TestWithParam<Overwrite> {};

TEST_P(OutputOverTheImage, IsRefusedAndTheImageKept) {
  const std::string dir = vantor::test::MakeTempDir("over-image");
  const std::string image = dir + "/photo.png";
  test::WritePng(image, test::PngSpec{});
  const std::string before = vantor::test::ReadFileOrEmpty(image);
  const std::string target = dir + "/" + GetParam().target;
  if (target != image) fs::create_symlink("photo.png", target);

  std::vector<std::string> args;
  for (const std::string& a : GetParam().args) args.push_back(a == "IMAGE" ? image : a == "TARGET" ? target : a);
  const ProgramRun run = RunVantorprint(args, dir + "/config");
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find("is the image itself"), std::string::npos) << run.err;
  EXPECT_EQ(vantor::test::ReadFileOrEmpty(image), before);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OutputOverTheImage,
    ::testing::Values(Overwrite{"PrintOutput", {"print", "IMAGE", "--output", "TARGET"}, "photo.png"},
                      Overwrite{"PrintOutputThroughALink", {"print", "IMAGE", "--output", "TARGET"}, "photo.ps"},
                      Overwrite{"ProofPng", {"proof", "IMAGE", "--png", "TARGET", "--dpi", "10"}, "photo.png"}),
    [](const ::testing::TestParamInfo<Overwrite>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::host::e2e
