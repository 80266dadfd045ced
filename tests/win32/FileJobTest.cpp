// The Windows host under Wine writes the same file job as the Linux host, byte for byte, for the
// shipped sample and for a table of image modes, models and options: both builds run the same
// shared code above their system layers, so any difference is a fault in one of those layers
// (image reading, files, settings) or in how the module is built.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/ExitStatus.h"
#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"
#include "tests/win32/WineSession.h"

namespace vantor::test::wine {
namespace {

using host::test::TiffSpec;

// One row of the comparison table. The test body turns it into two command lines that differ only
// in their paths, so a new case needs a new row and no new code.
struct JobCase {
  const char* name;
  // Used only when `write` is set; sample rows read the shipped file in place, whatever stands
  // here.
  const char* file;  // the image's file name; its extension picks the format
  std::function<void(const std::string&)> write;  // null: the shipped sample
  std::vector<std::string> options;  // after "print IMAGE"
};

// GoogleTest finds this overload by the argument's type and prints the case's name in failure
// messages; without it the parameter would be shown as raw bytes.
void PrintTo(const JobCase& c, std::ostream* out) { *out << c.name; }

// Builds the description now and returns a writer that makes the file later, when the test knows
// its folder.
std::function<void(const std::string&)> Tiff(int samples, int bits, int photometric, double dpi = 150) {
  TiffSpec spec;
  // A width that is not a multiple of 8 leaves padding in a 1-bit row: 33 pixels take 5 bytes, the
  // last 7 bits unused.
  spec.width = 33;
  spec.height = 19;
  spec.samples = samples;
  spec.bits = bits;
  spec.photometric = photometric;
  spec.xResolution = spec.yResolution = dpi;
  // The colour map holds all reds, then all greens, then all blues, 2^bits entries each, so 768
  // for 8 bits. Multiplying by 257 widens 0..255 to the full 0..65535. Entry 200 of the greens (c
  // = 1): 200 * 3 = 600, modulo 256 is 88, times 257 is 22616.
  if (photometric == PHOTOMETRIC_PALETTE)
    for (int c = 0; c < 3; ++c)
      for (int i = 0; i < (1 << bits); ++i) spec.colormap.push_back(static_cast<uint16_t>(((i * (c + 2)) % 256) * 257));
  // Captured by value, since the writer runs long after this function's locals are gone.
  return [spec](const std::string& path) { host::test::WriteTiff(path, spec); };
}

// `colorType` is PNG's own number: 0 gray, 2 RGB, 4 gray with alpha, 6 RGB with alpha.
std::function<void(const std::string&)> Png(int colorType, int depth) {
  host::test::PngSpec spec;
  spec.colorType = colorType;
  spec.depth = depth;
  // PNG stores pixels per metre as a whole number: 150 / 0.0254 = 5905.5, rounded up.
  spec.pixelsPerMetre = 5906;  // 150 ppi
  return [spec](const std::string& path) { host::test::WritePng(path, spec); };
}

std::function<void(const std::string&)> TiffWithAlpha() {
  TiffSpec spec;
  spec.width = 21;
  spec.height = 13;
  // Three colour samples and one extra, which `extraSamples` has to declare.
  spec.samples = 4;
  spec.photometric = PHOTOMETRIC_RGB;
  spec.extraSamples = 1;
  spec.xResolution = spec.yResolution = 150;
  return [spec](const std::string& path) { host::test::WriteTiff(path, spec); };
}

// `orientation` is the TIFF tag's value; 5 to 8 exchange width and height when the picture is
// shown.
std::function<void(const std::string&)> TiffTurned(int orientation) {
  TiffSpec spec;
  spec.width = 29;
  spec.orientation = orientation;
  spec.xResolution = spec.yResolution = 150;
  return [spec](const std::string& path) { host::test::WriteTiff(path, spec); };
}

const JobCase kCases[] = {
    {"Sample", "sample.tif", nullptr, {}},
    {"SampleLumoA4Landscape", "sample.tif", nullptr,
     {"-m", "Vantor Lumo", "-o", "Media Size=A4", "--landscape", "-p", "ASCII base-85"}},
    {"SampleFitCentredCopies", "sample.tif", nullptr, {"-m", "Vantor Fenno", "--fit", "--center", "-n", "2"}},
    {"SampleReplicatedScaled", "sample.tif", nullptr,
     {"-m", "Vantor Kelto", "--scale", "25", "--replicate", "--separation", "0.5"}},
    {"GrayTiff", "gray.tif", Tiff(1, 8, PHOTOMETRIC_MINISBLACK), {"-m", "Vantor Delma"}},
    {"BitmapTiff", "bitmap.tif", Tiff(1, 1, PHOTOMETRIC_MINISWHITE), {"-m", "Vantor Delma"}},
    {"IndexedTiff", "indexed.tif", Tiff(1, 8, PHOTOMETRIC_PALETTE), {"-m", "Vantor Cordo"}},
    {"RgbTiffOptions", "rgb.tif", Tiff(3, 8, PHOTOMETRIC_RGB),
     {"-m", "Vantor Lumo", "-o", "Quality=Enhanced", "-o", "Compress Image Data=off", "-o", "Manual Feed=on"}},
    {"CmykTiff", "cmyk.tif", Tiff(4, 8, PHOTOMETRIC_SEPARATED), {"-m", "Vantor Galio"}},
    {"Gray16Tiff", "gray16.tif", Tiff(1, 16, PHOTOMETRIC_MINISBLACK), {"-m", "Vantor Iver"}},
    {"Rgb48Tiff", "rgb48.tif", Tiff(3, 16, PHOTOMETRIC_RGB), {"-m", "Vantor Jorra"}},
    {"RgbPng", "rgb.png", Png(2, 8), {"-m", "Vantor Estra", "-p", "Binary"}},
    {"GrayPng", "gray.png", Png(0, 8), {"-m", "Vantor Delma"}},
    {"PngWithoutResolution", "plain.png", [](const std::string& path) { host::test::WritePng(path, {}); }, {}},
    {"TiffWithoutResolution", "plain.tif", [](const std::string& path) { host::test::WriteTiff(path, {}); }, {}},
    {"RgbJpeg", "rgb.jpg", [](const std::string& path) { host::test::WriteJpeg(path, {}); }, {"-m", "Vantor Delma"}},
    {"GrayJpeg", "gray.jpg", [](const std::string& path) { host::test::WriteJpeg(path, {24, 16, 1, 1, 150}); }, {}},
    // Transparent areas print white, composited with the same rounding as on Linux.
    {"RgbaPng", "rgba.png", Png(6, 8), {"-m", "Vantor Estra"}},
    {"Rgba16Png", "rgba16.png", Png(6, 16), {"-m", "Vantor Jorra"}},
    {"GrayAlphaPng", "graya.png", Png(4, 8), {"-m", "Vantor Delma"}},
    {"RgbaTiff", "rgba.tif", TiffWithAlpha(), {"-m", "Vantor Lumo"}},
    // The file's orientation turns the picture.
    {"JpegExifRotated", "turned.jpg",
     [](const std::string& path) {
       host::test::JpegSpec spec;
       // Shown upright after a quarter turn clockwise; the TIFF case below uses 8, the quarter
       // turn the other way.
       spec.exifOrientation = 6;
       host::test::WriteJpeg(path, spec);
     },
     {}},
    {"TiffOrientationTag", "turned.tif", TiffTurned(8), {"-m", "Vantor Delma"}},
};

class Win32FileJob : public ::testing::TestWithParam<JobCase> {
 protected:
  void SetUp() override {
    // A skip or fatal failure raised in SetUp keeps GoogleTest from running the test body.
    VANTOR_REQUIRE_WINE();
  }
};

// The Linux run comes first and supplies the reference; the Windows run then gets the same image,
// options and environment, and the two files are compared whole.
TEST_P(Win32FileJob, EqualsTheLinuxJob) {
  const JobCase& c = GetParam();
  const std::string dir = MakeTempDir("win32-job");
  std::string image = SourceDir() + "/samples/sample.tif";
  if (c.write) {
    image = dir + "/" + c.file;
    c.write(image);
  }
  const std::string linuxJob = dir + "/linux.ps", windowsJob = dir + "/windows.ps";

  std::vector<std::string> linuxArgs{"print", image, "--output", linuxJob};
  linuxArgs.insert(linuxArgs.end(), c.options.begin(), c.options.end());
  // A print without options uses stored choices, so settings must not carry over from another
  // case: this run keeps its own under `dir`, and the Windows run has its own Install.
  const host::e2e::ProgramRun onLinux = host::e2e::RunVantorprint(linuxArgs, dir + "/config", FixedEnvironment());
  ASSERT_EQ(onLinux.status, host::kExitPrinted) << onLinux.err;

  const Install windows("job");
  std::vector<std::string> windowsArgs{"print", WindowsPath(image), "--output", WindowsPath(windowsJob)};
  windowsArgs.insert(windowsArgs.end(), c.options.begin(), c.options.end());
  const WineRun onWindows = windows.Run(windowsArgs, FixedEnvironment());
  ASSERT_EQ(onWindows.status, host::kExitPrinted) << onWindows.err;

  const std::string expected = ReadFileOrEmpty(linuxJob);
  const std::string got = ReadFileOrEmpty(windowsJob);
  // Two empty jobs would compare equal and prove nothing.
  ASSERT_FALSE(expected.empty());
  // Makes sure that the comparison covers the date line too, which matches only if both hosts take
  // the date from the environment given to them.
  ASSERT_NE(expected.find("%%CreationDate"), std::string::npos);
  if (got != expected) {
    // Ends at the first differing byte, or at the shorter job's length if one is the start of the
    // other: "abc" against "abcd" gives 3, where substr still returns an empty string rather than
    // throwing.
    size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    FAIL() << "the Windows job (" << got.size() << " bytes) differs from the Linux job (" << expected.size()
           << " bytes) from byte " << at << ":\n  Windows: " << got.substr(at, 60) << "\n  Linux:   "
           << expected.substr(at, 60);
  }
}

// The case name becomes the end of the test's name, as in
// Cases/Win32FileJob.EqualsTheLinuxJob/GrayPng, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Win32FileJob, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the system's decoders do not read is refused with a message naming the file, and no job
// is written.
TEST(Win32ImageError, LabTiffIsRefusedWithAMessage) {
  VANTOR_REQUIRE_WINE();
  const std::string dir = MakeTempDir("win32-lab");
  const std::string image = dir + "/lab.tif";
  // Calls the returned writer at once, as the path is already known.
  Tiff(3, 8, PHOTOMETRIC_CIELAB)(image);
  const Install windows("lab");
  const WineRun run = windows.Run({"print", WindowsPath(image), "--output", WindowsPath(dir + "/job.ps")});
  // Any status but success passes; the checks below pin down the message and the absent output.
  EXPECT_NE(run.status, host::kExitPrinted);
  // Only the file name is looked for, because the folder part is passed in its Windows form.
  EXPECT_NE(run.err.find("lab.tif"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/job.ps"));
}

}  // namespace
}  // namespace vantor::test::wine
