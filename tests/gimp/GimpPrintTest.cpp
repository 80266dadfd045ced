// plug-in-vantorprint run by real GIMP in batch mode, with the plug-in installed in a private
// home by scripts/install-gimp.sh: every job must be the job `vantorprint print` writes for the
// same pixels and settings, byte for byte apart from the title and the date. All cases run in
// one GIMP session (GIMP's start is the slow part).
#include <sys/wait.h>

#include <filesystem>
#include <cmath>
#include <map>
#include <sstream>

#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"

namespace vantor::gimp::test {
namespace {

namespace fs = std::filesystem;
using host::test::PngSpec;

// A Script-Fu string literal.
std::string Scheme(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return out + "\"";
}

bool HaveGimp() { return std::system("command -v gimp >/dev/null 2>&1") == 0; }

// The settings of one print, as procedure arguments and as the same command line.
struct Settings {
  std::string model = "Vantor Lumo", channel = "PostScript File", port = "Binary";
  std::vector<std::string> options;  // LABEL=VALUE
  int copies = 0, scale = 0;
  bool fit = false, centre = false, replicate = false, landscape = false;
};

struct PrintCase {
  const char* name;
  // Opens the image in GIMP: a Script-Fu expression with FILE for the fixture's path.
  const char* open;
  const char* fixture;    // the image GIMP opens
  const char* reference;  // the image vantorprint prints (the fixture, or its flattened copy)
  Settings settings;
  const char* title;      // the job's %%Title, "" = the fixture's file name
};

constexpr char kLoad[] = "(car (gimp-file-load RUN-NONINTERACTIVE FILE FILE))";
// The image with two more layers on top: a hidden black one and a transparent one, so the
// plug-in must merge what is visible.
constexpr char kLayered[] =
    "(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE FILE FILE)))"
    "       (w (car (gimp-image-width img))) (h (car (gimp-image-height img)))"
    "       (hidden (car (gimp-layer-new img w h RGBA-IMAGE \"hidden\" 100 LAYER-MODE-NORMAL)))"
    "       (clear (car (gimp-layer-new img (- w 3) (- h 2) RGBA-IMAGE \"clear\" 100 LAYER-MODE-NORMAL))))"
    "  (gimp-image-insert-layer img hidden 0 0) (gimp-drawable-fill hidden FILL-FOREGROUND)"
    "  (gimp-item-set-visible hidden FALSE)"
    "  (gimp-image-insert-layer img clear 0 0) (gimp-drawable-fill clear FILL-TRANSPARENT)"
    "  (gimp-layer-set-offsets clear 2 1) img)";
// The image held as floating-point samples: printed with 16 bits per sample.
constexpr char kFloat[] =
    "(let ((img (car (gimp-file-load RUN-NONINTERACTIVE FILE FILE))))"
    "  (gimp-image-convert-precision img PRECISION-FLOAT-GAMMA) img)";
// A copy that has never been saved: no file name.
constexpr char kUnsaved[] = "(car (gimp-image-duplicate (car (gimp-file-load RUN-NONINTERACTIVE FILE FILE))))";

Settings With(std::function<void(Settings&)> change) {
  Settings s;
  change(s);
  return s;
}

const std::vector<PrintCase>& Cases() {
  static const std::vector<PrintCase> cases = {
      {"rgb", kLoad, "rgb.png", "rgb.png",
       With([](Settings& s) { s.options = {"Media Size=A4"}; s.copies = 2; s.centre = true; }), ""},
      {"gray", kLoad, "gray.png", "gray.png",
       With([](Settings& s) { s.port = "ASCII base-85"; s.fit = true; s.landscape = true; }), ""},
      {"indexed", kLoad, "indexed.png", "indexed.png",
       With([](Settings& s) { s.scale = 50; s.replicate = true; }), ""},
      {"alpha", kLoad, "rgba.png", "rgba-flat.png", With([](Settings& s) { s.options = {"Media=Transparency"}; }), ""},
      {"gray-alpha", kLoad, "graya.png", "graya-flat.png", Settings{}, ""},
      // vantorprint composites a file's alpha on white itself: the same file on both sides.
      {"alpha-same-file", kLoad, "rgba.png", "rgba.png", Settings{}, ""},
      {"alpha16", kLoad, "rgba16.png", "rgba16.png", Settings{}, ""},
      {"rgb16", kLoad, "rgb16.png", "rgb16.png", With([](Settings& s) { s.centre = true; }), ""},
      {"gray16", kLoad, "gray16.png", "gray16.png",
       With([](Settings& s) { s.model = "Vantor Kelto"; s.options = {"Media Size=A4"}; }), ""},
      {"rgb16-float", kFloat, "rgb16.png", "rgb16.png", Settings{}, ""},
      {"layered", kLayered, "rgba.png", "rgba-flat.png", Settings{}, ""},
      {"unsaved", kUnsaved, "rgb.png", "rgb.png", Settings{}, "Untitled"},
  };
  return cases;
}

std::vector<std::string> CommandLine(const Settings& s, const std::string& image, const std::string& output) {
  std::vector<std::string> args = {"print", image, "-m", s.model, "-c", s.channel, "-p", s.port, "--output", output};
  for (const std::string& o : s.options) args.insert(args.end(), {"-o", o});
  if (s.copies) args.insert(args.end(), {"--copies", std::to_string(s.copies)});
  if (s.scale) args.insert(args.end(), {"--scale", std::to_string(s.scale)});
  if (s.fit) args.push_back("--fit");
  if (s.centre) args.push_back("--center");
  if (s.replicate) args.push_back("--replicate");
  if (s.landscape) args.push_back("--landscape");
  return args;
}

// Runs the plug-in on `image` and leaves "RESULT tag T" (printed), "F" (cancelled) or "E" (an
// error) among GIMP's messages.
std::string CallExpression(const std::string& tag, const std::string& image, const Settings& s,
                           const std::string& output) {
  std::string options;
  for (const std::string& o : s.options) options += o + "\n";
  std::ostringstream call;
  call << "(let* ((img " << image << ") (d (car (gimp-image-get-active-drawable img))))"
       << " (gimp-message (string-append \"RESULT " << tag << " \" (catch \"E\" (if (car (plug-in-vantorprint"
       << " RUN-NONINTERACTIVE img d " << Scheme(s.model) << ' ' << Scheme(s.channel) << ' ' << Scheme(s.port) << ' '
       << Scheme(output) << ' ' << Scheme(options) << ' ' << s.copies << ' ' << s.scale << ' ' << s.fit << ' '
       << s.centre << ' ' << s.replicate << ' ' << s.landscape << ")) \"T\" \"F\")))))";
  return call.str();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string TitleOf(const std::string& job) {
  const std::string key = "%%Title: ";
  const size_t at = job.find(key);
  if (at == std::string::npos) return "(none)";
  std::string title = job.substr(at + key.size(), job.find_first_of("\r\n", at) - at - key.size());
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title;
}

// The job without the document's name and the creation date, wherever they appear.
std::string Comparable(const std::string& job) { return Replace(host::e2e::WithoutDate(job), TitleOf(job), "TITLE"); }

// The failure cases: the settings, what the call must return, and the reason GIMP must show.
struct FailureCase {
  const char* name;
  Settings settings;
  bool writesOutput;  // false: no output file is given at all
  const char* status;
  const char* message;  // a part of the message, "" = none expected
  const char* output = nullptr;  // in place of the jobs folder's file: a fixture (one the print must not touch)
};

const std::vector<FailureCase>& Failures() {
  static const std::vector<FailureCase> cases = {
      // No file for the save dialog: the script cancels it.
      {"cancel", Settings{}, false, "F", ""},
      {"refused-scale", With([](Settings& s) { s.scale = 5000; }), true, "E", "Scale is out of range"},
      {"unknown-model", With([](Settings& s) { s.model = "Vantor Nope"; }), true, "E", "Vantor Nope"},
      {"bad-option", With([](Settings& s) { s.options = {"Media Size"}; }), true, "E", "LABEL=VALUE"},
      {"line-break", With([](Settings& s) { s.port = "Binary\npress 1"; }), true, "E", "line break"},
      // The job over the image's own file would replace the picture.
      {"over-the-image", Settings{}, true, "E", "is the image's own file", "rgb.png"},
  };
  return cases;
}

// The fixtures' size: taller than one band of GIMP tiles.
constexpr int kWidth = 23, kHeight = 70;

class GimpPrintTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveGimp()) return;
    dir_ = new std::string(vantor::test::MakeTempDir("gimp-print"));
    const std::string& d = *dir_;
    fs::create_directories(d + "/jobs");
    fs::create_directories(d + "/ref");
    WriteFixtures(d);

    // The plug-in installed into a home of its own, as a user installs it.
    const std::string home = d + "/home";
    const std::string build = fs::path(vantor::test::BinDir()).parent_path().string();
    const std::string install = "HOME=" + vantor::test::ShellQuoted(home) + " bash " +
                                vantor::test::ShellQuoted(vantor::test::SourceDir() + "/scripts/install-gimp.sh") + " " + vantor::test::ShellQuoted(build) +
                                " >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);

    std::string batch = "(begin";
    for (const PrintCase& c : Cases())
      batch += " " + CallExpression(c.name, Replace(c.open, "FILE", Scheme(d + "/" + c.fixture)), c.settings,
                                    d + "/jobs/" + c.name + ".ps");
    for (const FailureCase& f : Failures())
      batch += " " + CallExpression(f.name, Replace(kLoad, "FILE", Scheme(d + "/rgb.png")), f.settings,
                                    f.output ? d + "/" + f.output : f.writesOutput ? d + "/jobs/" + f.name + ".ps" : "");
    batch += ")";
    // The plug-in's messages and the results reach GIMP's standard error. The libraries GIMP
    // loads into the plug-in keep caches for the process's life, which a leak check would report.
    const std::string command = "cd " + vantor::test::ShellQuoted(d) + " && env -u XDG_CONFIG_HOME HOME=" + vantor::test::ShellQuoted(home) +
                                " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"" +
                                " timeout -k 5 120 gimp -i -d -f -b " + vantor::test::ShellQuoted(batch) +
                                " -b '(gimp-quit 0)' >gimp.out 2>&1 </dev/null";
    const int raw = std::system(command.c_str());
    gimpStatus_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    *gimpOutput_ = vantor::test::ReadFileOrEmpty(d + "/gimp.out");
  }

  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  void SetUp() override {
    if (!HaveGimp()) GTEST_SKIP() << "gimp is not installed";
    ASSERT_EQ(gimpStatus_, 0) << *gimpOutput_;
  }

  static void WriteFixtures(const std::string& d) {
    // 127 ppi is 5000 pixels per metre exactly, so GIMP and the file agree on the resolution.
    const auto png = [&](const char* name, int colorType, int depth, int palette = 0) {
      PngSpec spec;
      spec.width = kWidth;
      spec.height = kHeight;
      spec.colorType = colorType;
      spec.depth = depth;
      spec.pixelsPerMetre = 5000;
      spec.paletteSize = palette;
      host::test::WritePng(d + "/" + name, spec);
    };
    png("rgb.png", 2, 8);
    png("gray.png", 0, 8);
    png("indexed.png", 3, 8, 256);
    png("rgba.png", 6, 8);
    png("graya.png", 4, 8);
    png("rgb16.png", 2, 16);
    png("rgba16.png", 6, 16);
    png("gray16.png", 0, 16);
    // The flattened copies: each sample composited on white, rounded to nearest, written as a
    // netpbm file and turned into a PNG of the same resolution by ImageMagick.
    for (const int planes : {1, 3}) {
      const std::string name = planes == 1 ? "graya" : "rgba";
      std::string pnm = std::string(planes == 1 ? "P5\n" : "P6\n") + std::to_string(kWidth) + " " +
                        std::to_string(kHeight) + "\n255\n";
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const double alpha = host::test::Pattern(x, y, planes, 256) / 255.0;
          for (int s = 0; s < planes; ++s)
            pnm += static_cast<char>(std::lround(host::test::Pattern(x, y, s, 256) * alpha + 255 * (1 - alpha)));
        }
      vantor::test::WriteFileOrDie(d + "/" + name + "-flat.pnm", pnm);
      const std::string convert = "/usr/bin/convert " + vantor::test::ShellQuoted(d + "/" + name + "-flat.pnm") +
                                  " -density 127 -units PixelsPerInch -define png:bit-depth=8 -define png:color-type=" +
                                  (planes == 1 ? "0 " : "2 ") + vantor::test::ShellQuoted(d + "/" + name + "-flat.png");
      ASSERT_EQ(std::system(convert.c_str()), 0) << convert;
    }
  }

  static std::string Result(const std::string& tag) {
    const std::string key = "RESULT " + tag + " ";
    const size_t at = gimpOutput_->find(key);
    return at == std::string::npos ? "(none)" : gimpOutput_->substr(at + key.size(), 1);
  }

  static std::string* dir_;
  static int gimpStatus_;
  static std::string* gimpOutput_;
};

std::string* GimpPrintTest::dir_ = nullptr;
int GimpPrintTest::gimpStatus_ = -1;
std::string* GimpPrintTest::gimpOutput_ = new std::string;

TEST_F(GimpPrintTest, JobsEqualTheCommandLinePrintOfTheSamePixels) {
  const std::string& d = *dir_;
  // vantorprint keeps its settings between runs as the plug-in does: the same order of jobs
  // starts each from the same settings.
  const std::string config = d + "/cli-config";
  for (const PrintCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Result(c.name), "T") << *gimpOutput_;
    const std::string reference = d + "/ref/" + c.name + ".ps";
    const host::e2e::ProgramRun run =
        host::e2e::RunVantorprint(CommandLine(c.settings, d + "/" + c.reference, reference), config);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string job = vantor::test::ReadFileOrEmpty(d + "/jobs/" + c.name + ".ps");
    const std::string expected = vantor::test::ReadFileOrEmpty(reference);
    ASSERT_FALSE(job.empty());
    EXPECT_TRUE(Comparable(job) == Comparable(expected)) << "the GIMP job differs from " << reference;
    EXPECT_EQ(TitleOf(job), *c.title ? std::string(c.title) : std::string(c.fixture));
  }
}

TEST_F(GimpPrintTest, CancelledAndRefusedPrintsWriteNothingAndSayWhy) {
  for (const FailureCase& f : Failures()) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Result(f.name), f.status) << *gimpOutput_;
    if (f.output) {
      EXPECT_EQ(vantor::test::ReadFileOrEmpty(*dir_ + "/" + f.output).rfind("\x89PNG", 0), 0u) << f.output << " was replaced";
    }
    EXPECT_FALSE(fs::exists(*dir_ + "/jobs/" + f.name + ".ps"));
    if (*f.message) {
      EXPECT_NE(gimpOutput_->find(f.message), std::string::npos) << *gimpOutput_;
    }
  }
  // Nothing else was written anywhere: the jobs folder holds the printed jobs only.
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(*dir_ + "/jobs")) files += entry.is_regular_file();
  EXPECT_EQ(files, Cases().size());
}

}  // namespace
}  // namespace vantor::gimp::test
