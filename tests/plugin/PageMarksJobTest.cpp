// What a job tells about its page: %%BoundingBox is the box the page really marks (spoolers and
// viewers crop to it), as Ghostscript's bbox device measures it, for single, centred, turned,
// clipped and replicated layouts; and a replicated page never holds more copies than fit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/plugin/JobFixture.h"
#include "tests/support/Ghostscript.h"

namespace vantor::test {
namespace {

struct MarksCase {
  const char* name;
  std::string model;
  std::string media;
  int width, height, ppi;
  PrintSettings settings;
};
void PrintTo(const MarksCase& c, std::ostream* os) { *os << c.name; }

PrintSettings Layout(bool center, bool landscape, int rows = 1, int columns = 1, double separation = 0) {
  PrintSettings s;
  s.bCenter = center;
  s.bLandscape = landscape;
  s.bReplicate = rows * columns > 1;
  s.nRows = static_cast<int16_t>(rows);
  s.nColumns = static_cast<int16_t>(columns);
  s.dSeparation = separation;
  return s;
}

// The numbers of the line of `job` that ends with `name`.
std::vector<double> Operands(const std::string& job, const std::string& name) {
  const std::size_t end = job.find(" " + name + " \r\n");  // template lines end with a blank
  if (end == std::string::npos) return {};
  const std::size_t start = job.rfind('\n', end) + 1;
  std::istringstream in(job.substr(start, end - start));
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  return values;
}

std::vector<int> HeaderBox(const std::string& job) {
  const std::string key = "%%BoundingBox: ";
  const std::size_t at = job.find(key);
  if (at == std::string::npos) return {};
  std::istringstream numbers(job.substr(at + key.size(), job.find('\r', at) - at - key.size()));
  std::vector<int> box(4);
  if (!(numbers >> box[0] >> box[1] >> box[2] >> box[3])) return {};
  return box;
}

class PageMarksJob : public JobFixture, public ::testing::WithParamInterface<MarksCase> {};

TEST_P(PageMarksJob, BoundingBoxIsWhatGhostscriptFindsMarked) {
  const MarksCase& c = GetParam();
  app->choice.model = c.model;
  app->choice.media = c.media;
  app->choice.settings = c.settings;
  const std::string path = outDir + "/job.ps";
  AnswerSaveDialog(path);
  MemoryImage image = PatternImage(kModeGrayscale, c.width, c.height, c.ppi);
  for (uint8_t& sample : image.pixels) sample = static_cast<uint8_t>(sample & 0x7F);  // never white
  JobHost host(ENTRYPOINT, image, false);
  for (int32_t& value : host.record.monitor) value = 0;
  host.Run();
  ASSERT_EQ(host.ResultOf(kSelectorStart), kResultOk);
  const std::string job = ReadFileOrEmpty(path);

  const std::string product = "userdict /product (" + c.model + ") put\n";
  const std::vector<int> measured = GhostscriptBoundingBox(job, product);
  ASSERT_EQ(measured.size(), 4u) << "Ghostscript found no marks";
  EXPECT_EQ(HeaderBox(job), measured);

  // Copies: as many as the dialog asked for, but never more than fit the imageable area.
  const std::vector<double> area = Operands(job, "SetImageableArea");  // llx lly urx ury
  const std::vector<double> size = Operands(job, "SetSize");           // urx ury of one copy
  const std::vector<double> position = Operands(job, "SetPosition");
  const std::vector<double> copies = Operands(job, "SetNumImages");    // rows columns
  const std::vector<double> gap = Operands(job, "SetSeparation");      // inches
  ASSERT_TRUE(area.size() == 4 && size.size() == 2 && position.size() == 2 && copies.size() == 2 && gap.size() == 1);
  const double across = area[2] - area[0], down = area[3] - area[1];
  const double w = size[0] - position[0], h = size[1] - position[1], g = gap[0] * 72;
  EXPECT_LE(copies[1], c.settings.nColumns);
  EXPECT_LE(copies[0], c.settings.nRows);
  auto block = [g](double n, double copy) { return n * (copy + g) - g; };
  EXPECT_TRUE(copies[1] == 1 || block(copies[1], w) <= across + 1e-6) << copies[1] << " across";
  EXPECT_TRUE(copies[0] == 1 || block(copies[0], h) <= down + 1e-6) << copies[0] << " down";
  // Fewer than asked only when one more would not fit.
  EXPECT_TRUE(copies[1] == c.settings.nColumns || block(copies[1] + 1, w) > across) << copies[1];
  EXPECT_TRUE(copies[0] == c.settings.nRows || block(copies[0] + 1, h) > down) << copies[0];
}

// Delma Letter: 612 x 792 points, imageable 583.68 points across.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PageMarksJob,
    ::testing::Values(MarksCase{"Single", "Vantor Delma", "", 100, 37, 72, Layout(false, false)},
                      MarksCase{"Centred", "Vantor Delma", "", 100, 37, 72, Layout(true, false)},
                      MarksCase{"Landscape", "Vantor Delma", "", 100, 37, 72, Layout(false, true)},
                      MarksCase{"LandscapeCentred", "Vantor Delma", "A4", 150, 60, 100, Layout(true, true)},
                      MarksCase{"LumoNarrowPaperTurned", "Vantor Lumo", "DL Envelope", 90, 40, 72, Layout(false, true)},
                      MarksCase{"LargerThanThePage", "Vantor Delma", "", 1000, 60, 72, Layout(true, false)},
                      MarksCase{"ReplicatedWithGap", "Vantor Delma", "", 50, 30, 72, Layout(true, false, 3, 4, 0.25)},
                      // The dialog's count from whole device pixels: 608 copies of one point.
                      MarksCase{"ReplicatedBeyondWhatFits", "Vantor Lumo", "", 1, 700, 72, Layout(false, false, 1, 608)},
                      MarksCase{"ReplicatedBeyondWhatFitsWithGap", "Vantor Delma", "", 7, 5, 72,
                                Layout(false, true, 200, 200, 0.05)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::test
