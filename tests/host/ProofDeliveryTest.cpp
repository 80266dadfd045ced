// Where the finished proof cannot go, the user is told why, and nothing at the place changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

namespace fs = std::filesystem;

struct Place {
  const char* name;
  const char* png;     // relative to the test's folder
  const char* reason;  // the system's words for what is wrong
};

class ProofDelivery : public ::testing::TestWithParam<Place> {};

TEST_P(ProofDelivery, AnUnwritablePlaceIsReportedWithItsReason) {
  const std::string dir = vantor::test::MakeTempDir("proof-delivery");
  fs::create_directory(dir + "/folder");
  test::WritePng(dir + "/photo.png", test::PngSpec{});
  const std::string png = dir + "/" + GetParam().png;

  const ProgramRun run = RunVantorprint({"proof", dir + "/photo.png", "--png", png, "--dpi", "10"}, dir + "/config");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("cannot write " + png + ": " + GetParam().reason), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_directory(dir + "/folder"));
  EXPECT_TRUE(fs::is_empty(dir + "/folder"));
  EXPECT_FALSE(fs::exists(png + ".partial"));
}

INSTANTIATE_TEST_SUITE_P(Places, ProofDelivery,
                         ::testing::Values(Place{"MissingFolder", "missing/proof.png", "No such file or directory"},
                                           Place{"AFolder", "folder", "Is a directory"}),
                         [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::host::e2e
