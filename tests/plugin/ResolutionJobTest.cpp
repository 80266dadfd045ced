// An image whose resolution cannot be printed (none at all, negative, or a fraction of a pixel
// per inch that reaches the job as 0): the job says so and prints the image at 72 ppi, as one
// without a resolution, instead of writing infinite or undefined sizes and reporting success.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/plugin/JobFixture.h"
#include "tests/support/Ghostscript.h"

namespace vantor::test {
namespace {

struct ResolutionCase {
  const char* name;
  int32_t hRes, vRes;  // 16.16 pixels per inch
};
void PrintTo(const ResolutionCase& c, std::ostream* os) { *os << c.name; }

class ResolutionJob : public JobFixture, public ::testing::WithParamInterface<ResolutionCase> {
 protected:
  std::string Print(int32_t hRes, int32_t vRes, const std::string& path) {
    MemoryImage image = PatternImage(kModeRGB, 24, 12);
    image.hResFixed = hRes;
    image.vResFixed = vRes;
    AnswerSaveDialog(path);
    JobHost host(ENTRYPOINT, image, false);
    for (int32_t& value : host.record.monitor) value = 0;  // no monitor description: the prolog's own
    host.Run();
    EXPECT_EQ(host.ResultOf(kSelectorStart), kResultOk);
    return ReadFileOrEmpty(path);
  }
};

TEST_P(ResolutionJob, PrintsAt72PpiWithAMessage) {
  const ResolutionCase& c = GetParam();
  const std::string reference = Print(72 << 16, 72 << 16, outDir + "/reference.ps");
  ASSERT_TRUE(scripted->Messages().empty());

  const std::string job = Print(c.hRes, c.vRes, outDir + "/job.ps");
  ASSERT_EQ(scripted->Messages().size(), 1u);
  EXPECT_NE(scripted->Messages()[0].text.find("cannot be printed"), std::string::npos);
  std::istringstream words(job.substr(0, job.find("ProcessImage\r")));
  for (std::string word; words >> word;)
    EXPECT_TRUE(word != "inf" && word != "-inf" && word != "nan" && word != "-nan") << word;
  EXPECT_EQ(job, reference);

  const GsResult page = RenderWithGhostscript(job, 72, GsColor::Rgb);
  ASSERT_TRUE(page.ok) << page.log;
  EXPECT_EQ(page.pages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Unprintable, ResolutionJob,
                         ::testing::Values(ResolutionCase{"NoneAtAll", 0, 0},
                                           ResolutionCase{"BelowOnePpi", 0x8000, 0x8000},
                                           ResolutionCase{"OneSixtyFifthThousandth", 1, 1},
                                           ResolutionCase{"NegativeHorizontalOnly", -(72 << 16), 72 << 16},
                                           ResolutionCase{"ZeroVerticalOnly", 72 << 16, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::test
