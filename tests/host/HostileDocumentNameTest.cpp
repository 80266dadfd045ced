// A document whose file name holds a line break, a CR and an end-of-job byte, with PostScript
// after them: the job's header comments stay comments, the printer runs nothing of the name,
// prints one page with the image on it, and the job label keeps the exact name.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>

#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

TEST(HostileDocumentName, PrintsTheImageAndRunsNothingOfTheName) {
  const std::string dir = vantor::test::MakeTempDir("e2e-name");
  // Run as PostScript, the name would paint the page black and print it as a page of its own.
  const std::string name = "x\r\n0 0 612 792 rectfill showpage\x04\n%.tif";
  const std::string image = dir + "/" + name, job = dir + "/job.ps";
  test::TiffSpec spec;
  spec.width = 30;
  spec.height = 20;
  spec.samples = 3;
  spec.photometric = PHOTOMETRIC_RGB;
  spec.xResolution = spec.yResolution = 300;
  test::WriteTiff(image, spec);

  const ProgramRun run = RunVantorprint({"print", image, "-m", "Vantor Delma", "--output", job});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = vantor::test::ReadFileOrEmpty(job);

  // Every line of the header is a comment.
  const std::string header = text.substr(0, text.find("%%EndComments"));
  for (std::size_t start = 0; start < header.size();) {
    const std::size_t end = header.find("\r\n", start);
    const std::string line = header.substr(start, end == std::string::npos ? std::string::npos : end - start);
    EXPECT_EQ(line.rfind("%", 0), 0u) << "not a comment: " << line;
    EXPECT_EQ(line.find_first_of("\r\n\x04"), std::string::npos) << line;
    if (end == std::string::npos) break;
    start = end + 2;
  }
  EXPECT_NE(text.find("%%Title: x??0 0 612 792 rectfill showpage??%.tif"), std::string::npos);
  EXPECT_NE(text.find("/File (x\\015\\0120 0 612 792 rectfill showpage\\004\\012%.tif)"), std::string::npos);

  const vantor::test::GsResult printed = vantor::test::RenderWithGhostscript(text, 300, vantor::test::GsColor::Rgb);
  ASSERT_TRUE(printed.ok) << printed.log;
  ASSERT_EQ(printed.pages.size(), 1u);
  const auto expected = [](int x, int y, uint8_t* out) {
    for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(test::Pattern(x, y, c, 256));
  };
  EXPECT_EQ(CompareImageOnPage(printed.pages[0], spec.width, spec.height, expected), "");
}

}  // namespace
}  // namespace vantor::host::e2e
