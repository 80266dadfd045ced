// `vantorprint proof` as a user runs it: the sheet Ghostscript renders from the job is read back
// and checked pixel by pixel against the source image: the sheet is the medium at the chosen
// resolution, its unprintable margins are shaded, every copy sits where the job puts it and
// shows the source scaled to the proof's resolution. Then the ways a proof fails, and that a
// proof never saves the settings.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "host/ImageFile.h"
#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

using host::test::Pattern;

// The source: 48 x 32 RGB pixels at 24 ppi (2 x 1.33 in); at the proof's 72 dpi each source
// pixel is 3 x 3 sheet pixels. Its pattern never equals the white paper or the margin shade.
constexpr int kSourceW = 48, kSourceH = 32, kDpi = 72;
constexpr uint8_t kShade[3] = {204, 204, 214};

// `samples` 3: RGB; 1: Grayscale.
std::string SourceImage(int samples = 3) {
  static std::map<int, std::string> paths;
  std::string& path = paths[samples];
  if (path.empty()) {
    path = vantor::test::MakeTempDir("proof-src") + "/source.tif";
    host::test::TiffSpec spec;
    spec.width = kSourceW;
    spec.height = kSourceH;
    spec.samples = samples;
    spec.photometric = samples == 3 ? 2 : 1;  // RGB, or gray with black at 0
    spec.xResolution = spec.yResolution = 24.0;
    host::test::WriteTiff(path, spec);
  }
  return path;
}

struct Sheet {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
  bool Is(int x, int y, const uint8_t* c) const {
    const uint8_t* p = At(x, y);
    return p[0] == c[0] && p[1] == c[1] && p[2] == c[2];
  }
  bool IsNear(int x, int y, const uint8_t* c, int tolerance) const {
    const uint8_t* p = At(x, y);
    for (int i = 0; i < 3; ++i)
      if (std::abs(p[i] - c[i]) > tolerance) return false;
    return true;
  }
  bool IsShade(int x, int y) const { return Is(x, y, kShade); }
  bool IsPaper(int x, int y) const {
    static const uint8_t white[3] = {255, 255, 255};
    return Is(x, y, white);
  }
};

Sheet ReadSheet(const std::string& path) {
  std::unique_ptr<ImageSource> image = OpenImage(path);
  Sheet s;
  s.width = image->Info().width;
  s.height = image->Info().height;
  EXPECT_EQ(image->Info().planes, 3);
  s.rgb.resize(static_cast<size_t>(s.width) * s.height * 3);
  image->ReadRows(0, s.height, 0, 2, s.rgb.data(), static_cast<size_t>(s.width) * 3);
  return s;
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // [left, right) x [top, bottom), rows from the top
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// The printable area: where the shade stops, along lines that miss the colour strip.
Box PrintableArea(const Sheet& s) {
  Box b;
  const int y = s.height / 2, x = s.width * 3 / 4;
  while (b.left < s.width && s.IsShade(b.left, y)) ++b.left;
  b.right = s.width;
  while (b.right > 0 && s.IsShade(b.right - 1, y)) --b.right;
  while (b.top < s.height && s.IsShade(x, b.top)) ++b.top;
  b.bottom = s.height;
  while (b.bottom > 0 && s.IsShade(x, b.bottom - 1)) --b.bottom;
  return b;
}

// Runs of columns (or rows) of `area` that hold image pixels (anything but paper).
std::vector<std::pair<int, int>> Runs(const Sheet& s, const Box& area, bool columns) {
  std::vector<std::pair<int, int>> runs;
  const int n = columns ? area.Width() : area.Height(), m = columns ? area.Height() : area.Width();
  bool inRun = false;
  for (int i = 0; i <= n; ++i) {
    bool inked = false;
    for (int j = 0; i < n && j < m && !inked; ++j) {
      const int x = area.left + (columns ? i : j), y = area.top + (columns ? j : i);
      inked = !s.IsPaper(x, y);
    }
    const int at = (columns ? area.left : area.top) + i;
    if (inked && !inRun) runs.push_back({at, at});
    if (!inked && inRun) runs.back().second = at;
    inRun = inked;
  }
  return runs;
}

// Portrait; landscape; landscape the other way round; portrait mirrored left to right.
enum class Turn { None, Quarter, Reverse, Mirror };
enum class Corner { BottomLeft, TopLeft, BottomRight, Centre };
enum class Marks { None, CheckPatches, ColourStrip };

// Every sheet pixel of `copy` against the source pixel it falls on, turned as the job turns it.
// A pixel on the seam between two source pixels may show either. A gray source shows as equal
// RGB samples; Ghostscript 10.0 rounds some odd gray levels down by one.
std::string CompareCopy(const Sheet& s, const Box& copy, Turn turn, int samples) {
  int wrong = 0;
  std::string first;
  for (int y = copy.top; y < copy.bottom; ++y)
    for (int x = copy.left; x < copy.right; ++x) {
      // Sheet position within the copy, as fractions along the source's x and y.
      const double u = (x - copy.left + 0.5) / copy.Width(), v = (y - copy.top + 0.5) / copy.Height();
      double sx = 0, sy = 0, dx = 0.5 / copy.Width(), dy = 0.5 / copy.Height();
      switch (turn) {
        case Turn::None: sx = u; sy = v; break;
        case Turn::Quarter: sx = v; sy = 1 - u; std::swap(dx, dy); break;
        case Turn::Reverse: sx = 1 - v; sy = u; std::swap(dx, dy); break;
        case Turn::Mirror: sx = 1 - u; sy = v; break;
      }
      bool matched = false;
      for (const double ex : {-dx, dx})
        for (const double ey : {-dy, dy}) {
          const int ix = std::clamp(static_cast<int>((sx + ex) * kSourceW), 0, kSourceW - 1);
          const int iy = std::clamp(static_cast<int>((sy + ey) * kSourceH), 0, kSourceH - 1);
          uint8_t want[3];
          for (int k = 0; k < 3; ++k) want[k] = static_cast<uint8_t>(Pattern(ix, iy, samples == 3 ? k : 0, 256));
          matched = matched || s.IsNear(x, y, want, samples == 3 ? 0 : 1);
        }
      if (!matched && wrong++ == 0)
        first = "sheet pixel " + std::to_string(x) + "," + std::to_string(y) + " is not the source's";
    }
  return wrong ? first + " (" + std::to_string(wrong) + " pixels differ)" : std::string();
}

struct SheetCase {
  const char* name;
  std::vector<std::string> options;
  int mediaWidth, mediaHeight;  // points, portrait
  int rows, columns;            // copies on the sheet, as the sheet is seen
  Turn turn;
  Corner corner;
  Marks marks;                  // what prints in the bottom margin
  int samples = 3;              // the source: RGB (3) or Grayscale (1)
};

const SheetCase kCases[] = {
    {"LumoLetter", {"-m", "Vantor Lumo"}, 612, 792, 1, 1, Turn::None, Corner::BottomLeft, Marks::None},
    // Text image data, not packed: the job the ASCII port would get, rows with all planes at once.
    {"LumoAscii85Unpacked",
     {"-m", "Vantor Lumo", "-c", "PostScript File", "-p", "ASCII base-85", "-o", "Compress Image Data=off"}, 612, 792,
     1, 1, Turn::None, Corner::BottomLeft, Marks::None},
    {"LumoA4CentredThreeCopies", {"-m", "Vantor Lumo", "-o", "Media Size=A4", "--center", "-n", "3"}, 595, 842, 1, 1,
     Turn::None, Corner::Centre, Marks::None},
    {"KeltoReplicated", {"-m", "Vantor Kelto", "--replicate", "--separation", "0.25"}, 612, 792, 6, 3, Turn::None,
     Corner::BottomLeft, Marks::None},
    {"LumoCheckPrint", {"-m", "Vantor Lumo", "-o", "Check Print=on"}, 612, 792, 1, 1, Turn::None, Corner::BottomLeft,
     Marks::CheckPatches},
    {"CordoLandscape", {"-m", "Vantor Cordo", "--landscape"}, 612, 792, 1, 1, Turn::Quarter, Corner::TopLeft, Marks::None},
    {"LumoEnvelopeLandscape", {"-m", "Vantor Lumo", "-o", "Media Size=DL Envelope", "--landscape"}, 312, 624, 1, 1,
     Turn::Reverse, Corner::BottomRight, Marks::None},
    {"GalioGrayscale", {"-m", "Vantor Galio"}, 612, 792, 1, 1, Turn::None, Corner::BottomLeft, Marks::None, 1},
    {"IverMirrorPrint", {"-m", "Vantor Iver", "-o", "Mirror Print=on"}, 792, 1224, 1, 1, Turn::Mirror,
     Corner::BottomRight, Marks::None},
    {"EstraCheckPrintStripReplicatedLandscape",
     {"-m", "Vantor Estra", "-o", "Check Print=on", "-o", "Color Control Strip=on", "--replicate", "--center",
      "--separation", "0.5", "--landscape"},
     612, 792, 4, 4, Turn::Quarter, Corner::Centre, Marks::ColourStrip},
};

class ProofSheet : public ::testing::TestWithParam<SheetCase> {};

TEST_P(ProofSheet, ShowsTheJobAsPrinted) {
  const SheetCase& c = GetParam();
  const std::string dir = vantor::test::MakeTempDir("proof-sheet");
  const std::string png = dir + "/proof.png";
  std::vector<std::string> args = {"proof", SourceImage(c.samples), "--png", png, "--dpi", std::to_string(kDpi)};
  args.insert(args.end(), c.options.begin(), c.options.end());
  // Separations in inches.
  const ProgramRun run = RunVantorprint(args, dir + "/config", {{"VANTORPRINT_MEASURE", "us"}});
  ASSERT_EQ(run.status, 0) << run.err;
  const Sheet s = ReadSheet(png);

  // The whole medium at the proof's resolution.
  EXPECT_NEAR(s.width, c.mediaWidth * kDpi / 72.0, 1.0);
  EXPECT_NEAR(s.height, c.mediaHeight * kDpi / 72.0, 1.0);

  // Shaded margins around a white printable area.
  EXPECT_TRUE(s.IsShade(0, 0) && s.IsShade(s.width - 1, 0) && s.IsShade(s.width - 1, s.height - 1));
  const Box area = PrintableArea(s);
  ASSERT_GT(area.Width(), s.width / 2);
  ASSERT_GT(area.Height(), s.height / 2);
  EXPECT_TRUE(area.left > 0 && area.top > 0 && area.right < s.width && area.bottom < s.height);

  // The copies: rows and columns of image-sized boxes. The colour strip's top line reaches just
  // into the printable area; the copies are looked for above it.
  Box search = area;
  if (c.marks == Marks::ColourStrip) search.bottom -= kDpi / 6;
  const auto columns = Runs(s, search, true), rows = Runs(s, search, false);
  ASSERT_EQ(static_cast<int>(columns.size()), c.columns);
  ASSERT_EQ(static_cast<int>(rows.size()), c.rows);
  const bool turned = c.turn == Turn::Quarter || c.turn == Turn::Reverse;
  const int copyW = (turned ? kSourceH : kSourceW) * 3, copyH = (turned ? kSourceW : kSourceH) * 3;
  for (const auto& [from, to] : columns) EXPECT_NEAR(to - from, copyW, 1);
  for (const auto& [from, to] : rows) EXPECT_NEAR(to - from, copyH, 1);

  // Where the job puts them in the printable area.
  const int gapLeft = columns.front().first - area.left, gapRight = area.right - columns.back().second;
  const int gapTop = rows.front().first - area.top, gapBottom = area.bottom - rows.back().second;
  switch (c.corner) {
    case Corner::BottomLeft: EXPECT_LE(gapLeft, 1); EXPECT_LE(gapBottom, 1); break;
    case Corner::TopLeft: EXPECT_LE(gapLeft, 1); EXPECT_LE(gapTop, 1); break;
    case Corner::BottomRight: EXPECT_LE(gapRight, 1); EXPECT_LE(gapBottom, 1); break;
    case Corner::Centre: EXPECT_NEAR(gapLeft, gapRight, 2); EXPECT_NEAR(gapTop, gapBottom, 2); break;
  }

  // Each copy is the source, scaled and turned.
  for (const auto& [top, bottom] : rows)
    for (const auto& [left, right] : columns) {
      const Box copy{left, top, right, bottom};
      EXPECT_EQ(CompareCopy(s, copy, c.turn, c.samples), "") << "copy at " << left << "," << top;
    }

  // The colour strip and the check patches draw in the bottom margin; otherwise the margins are
  // shade only.
  int marks = 0;
  for (int y = area.bottom; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) marks += !s.IsShade(x, y);
  if (c.marks != Marks::None) EXPECT_GT(marks, 200);
  else EXPECT_EQ(marks, 0);
}

INSTANTIATE_TEST_SUITE_P(Jobs, ProofSheet, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The colour correction shows where Ghostscript can show it: Monochrome prints the RGB image in
// gray, lighter where the source is lighter.
TEST(ProofCommand, MonochromeColourCorrectionPrintsGray) {
  const std::string dir = vantor::test::MakeTempDir("proof-mono");
  const std::string png = dir + "/proof.png";
  const ProgramRun run = RunVantorprint({"proof", SourceImage(), "-m", "Vantor Lumo", "-o", "Color Correction=Monochrome",
                                         "--png", png, "--dpi", std::to_string(kDpi)}, dir + "/config");
  ASSERT_EQ(run.status, 0) << run.err;
  const Sheet s = ReadSheet(png);
  const Box area = PrintableArea(s);
  const auto columns = Runs(s, area, true), rows = Runs(s, area, false);
  ASSERT_EQ(columns.size(), 1u);
  ASSERT_EQ(rows.size(), 1u);
  const Box copy{columns[0].first, rows[0].first, columns[0].second, rows[0].second};
  // Sheet pixel at the centre of source pixel (x, y), and its source luma.
  auto sheetAt = [&](int x, int y) { return s.At(copy.left + x * 3 + 1, copy.top + y * 3 + 1); };
  auto luma = [](int x, int y) {
    return 0.299 * Pattern(x, y, 0, 256) + 0.587 * Pattern(x, y, 1, 256) + 0.114 * Pattern(x, y, 2, 256);
  };
  int ordered = 0, pairs = 0;
  for (int y = 0; y < kSourceH; ++y)
    for (int x = 0; x < kSourceW; ++x) {
      const uint8_t* p = sheetAt(x, y);
      ASSERT_LE(std::abs(p[0] - p[1]) + std::abs(p[1] - p[2]), 2) << "not gray at source pixel " << x << "," << y;
      if (x == 0) continue;
      const double a = luma(x - 1, y), b = luma(x, y);
      if (std::abs(a - b) < 20) continue;
      ++pairs;
      ordered += (a < b) == (sheetAt(x - 1, y)[0] < p[0]);
    }
  ASSERT_GT(pairs, 100);
  EXPECT_EQ(ordered, pairs);
}

TEST(ProofCommand, LeavesTheSettingsAsTheyWere) {
  const std::string dir = vantor::test::MakeTempDir("proof-settings");
  const std::string config = dir + "/config";
  ASSERT_EQ(RunVantorprint({"print", SourceImage(), "-m", "Vantor Kelto", "--output", dir + "/job.ps"}, config).status, 0);
  const std::string ini = config + "/vantorprint/VNTRPRNT.ini";
  const std::string before = vantor::test::ReadFileOrEmpty(ini);
  ASSERT_FALSE(before.empty());
  const ProgramRun run = RunVantorprint({"proof", SourceImage(), "-m", "Vantor Lumo", "--landscape", "-n", "4",
                                         "--png", dir + "/p.png"}, config);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(vantor::test::ReadFileOrEmpty(ini), before);
  // The default resolution is 100 dpi: Letter is 850 x 1100 pixels.
  const Sheet s = ReadSheet(dir + "/p.png");
  EXPECT_EQ(s.width, 850);
  EXPECT_EQ(s.height, 1100);
}

// A folder that stands for the program search path: `timeout` (which the test's runner calls)
// and, when given, a `gs` of the test's own.
std::string SearchPath(const std::string& gsScript) {
  const std::string dir = vantor::test::MakeTempDir("proof-path");
  std::filesystem::create_symlink("/usr/bin/timeout", dir + "/timeout");
  if (!gsScript.empty()) {
    vantor::test::WriteFileOrDie(dir + "/gs", "#!/bin/sh\n" + gsScript + "\n");
    std::filesystem::permissions(dir + "/gs", std::filesystem::perms::owner_all);
  }
  return dir;
}

TEST(ProofCommand, FailuresSayWhyExitOneAndKeepAnEarlierProof) {
  struct Case {
    const char* name;
    std::string gs;  // the gs on the search path ("" for none)
    std::vector<std::string> extra;
    const char* says;
  };
  const Case cases[] = {
      {"no Ghostscript", "", {}, "Install the package \"ghostscript\""},
      {"Ghostscript hangs", "exec /bin/sleep 60", {"--timeout", "1"}, "did not finish the proof within 1 seconds"},
      {"Ghostscript fails", "echo 'Error: /VMerror in --image--'; echo 'Operand stack:'; exit 1", {},
       "PostScript error (VMerror in image)"},
      {"copies out of range", "exec /usr/bin/gs \"$@\"", {"-n", "5000"}, "Number of copies is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = vantor::test::MakeTempDir("proof-fail");
    const std::string png = dir + "/proof.png";
    vantor::test::WriteFileOrDie(png, "an earlier proof");
    std::vector<std::string> args = {"proof", SourceImage(), "--png", png};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun run = RunVantorprint(args, dir + "/config", {{"PATH", SearchPath(c.gs)}});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Operand stack"), std::string::npos) << run.err;
    EXPECT_EQ(vantor::test::ReadFileOrEmpty(png), "an earlier proof");
    EXPECT_FALSE(std::filesystem::exists(dir + "/config/vantorprint/VNTRPRNT.ini"));
  }
}

TEST(ProofCommand, UsageErrors) {
  const std::vector<std::vector<std::string>> lines = {
      {"proof", "x.tif"},
      {"proof", "x.tif", "--png", "p.png", "--dpi", "5"},
      {"proof", "x.tif", "--png", "p.png", "--timeout", "0"},
      {"proof", "x.tif", "--png", "p.png", "--output", "job.ps"},
      {"print", "x.tif", "--png", "p.png"},
  };
  for (const auto& line : lines) {
    const ProgramRun run = RunVantorprint(line);
    EXPECT_EQ(run.status, 2) << line.back() << ": " << run.err;
  }
}

}  // namespace
}  // namespace vantor::host::e2e
