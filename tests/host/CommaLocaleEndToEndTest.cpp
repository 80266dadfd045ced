// The plug-in in a host process that runs in a decimal-comma locale: every number it writes
// into the job (and reads from the dialog's texts) must be the same as in the C locale, so the
// job is byte for byte the C-locale job and the printer renders the same page.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

using vantor::test::GsColor;

struct LocaleCase {
  const char* name;
  const char* model;
  std::vector<std::string> args;
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

// Sizes that are not whole points (150 ppi), a scale, a separation with a fraction and the
// metric dialog, each of which passes a real number through text.
const std::vector<LocaleCase> kCases = {
    {"PlainJob", "Vantor Delma", {}},
    {"ScaledReplicatedCentred", "Vantor Delma",
     {"--scale", "73", "--replicate", "--separation", "0.125", "--center"}},
    {"LandscapeMetricSeparation", "Vantor Lumo",
     {"--landscape", "--replicate", "--separation", "2.5"}},
};

class CommaLocaleEndToEnd : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CommaLocaleEndToEnd, JobAndPageEqualTheCLocaleOnes) {
  const auto env = vantor::test::CommaLocaleEnvironment();
  if (!env) GTEST_SKIP() << "no " << vantor::test::kCommaLocale << " locale and no localedef to make one";
  const LocaleCase& c = GetParam();
  const std::string dir = vantor::test::MakeTempDir("e2e-locale");
  const std::string image = dir + "/image.tif";
  test::TiffSpec spec;
  spec.width = 40;
  spec.height = 24;
  spec.samples = 3;
  spec.photometric = PHOTOMETRIC_RGB;
  spec.xResolution = 150;
  spec.yResolution = 150;
  test::WriteTiff(image, spec);

  auto print = [&](const std::string& program, const std::string& job, std::map<std::string, std::string> vars) {
    vars["VANTORPRINT_MEASURE"] = std::string(c.name).find("Metric") != std::string::npos ? "metric" : "us";
    std::vector<std::string> args = {"print", image, "-m", c.model, "--output", job};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = RunHostProgram(program, args, std::string(), vars);
    EXPECT_EQ(run.status, 0) << program << ": " << run.err;
    return vantor::test::ReadFileOrEmpty(job);
  };
  const std::string cJob = print("vantorprint", dir + "/c.ps", {});
  const std::string commaJob = print("locale_host", dir + "/comma.ps", *env);
  ASSERT_FALSE(cJob.empty());

  // A comma between two digits is how a comma locale shows in a job; the C job has none outside
  // the document's own texts.
  const std::string head = cJob.substr(0, cJob.find("ProcessImage\r"));
  for (std::size_t i = 1; i + 1 < head.size(); ++i)
    EXPECT_FALSE(head[i] == ',' && std::isdigit(static_cast<unsigned char>(head[i - 1])) &&
                 std::isdigit(static_cast<unsigned char>(head[i + 1])))
        << head.substr(i - 1, 3);
  EXPECT_EQ(WithoutDate(commaJob), WithoutDate(cJob));

  const auto cPage = vantor::test::RenderWithGhostscript(cJob, 100, GsColor::Rgb);
  const auto commaPage = vantor::test::RenderWithGhostscript(commaJob, 100, GsColor::Rgb);
  ASSERT_TRUE(cPage.ok) << cPage.log;
  ASSERT_TRUE(commaPage.ok) << commaPage.log;
  ASSERT_EQ(commaPage.pages.size(), cPage.pages.size());
  EXPECT_TRUE(commaPage.pages[0].samples == cPage.pages[0].samples);
}

INSTANTIATE_TEST_SUITE_P(Jobs, CommaLocaleEndToEnd, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::host::e2e
