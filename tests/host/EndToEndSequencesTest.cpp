// `vantorprint` as a new user meets it: a first print in a fresh settings folder, with and without
// a print system, and sequences of runs that share one settings folder, where each run must
// leave the next one printing what its own command line says.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/ExitStatus.h"
#include "host/ImageFile.h"
#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/printer-sim/SimTestSupport.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

// The simulated printer is started at this address and the queue's URI is built from it, so both
// must use the same constant.
constexpr const char* kPrinterAddress = "127.0.0.117";

// What the job asks of the printer before the image data, without the creation date.
std::string JobHeader(const std::string& job) {
  // The search for the image starts at the setup marker, so an earlier "ProcessImage" in the
  // prolog does not cut the header short. If either marker is missing, `image` is npos and the
  // whole job is compared instead.
  const size_t setup = job.find("%%BeginSetup");
  const size_t image = setup == std::string::npos ? std::string::npos : job.find("ProcessImage", setup);
  return WithoutDate(job.substr(0, image));
}

// The sheet the job asks for: the "W H SetPaper" line of its prolog.
std::string PaperOf(const std::string& job) {
  // The leading space makes this match a call with operands in front of it, not a name written
  // "/SetPaper". A line "612 792 SetPaper" gives "612 792".
  const size_t call = job.find(" SetPaper");
  if (call == std::string::npos) return "(no paper)";
  // If the call is on the first line, rfind returns npos, and `start + 1` wraps to 0, the
  // beginning of the job.
  const size_t start = job.rfind('\n', call);
  return job.substr(start + 1, call - start - 1);
}

// GoogleTest builds a new fixture for each test, so runs share settings within one test but not
// between tests. A run without -m therefore depends on the runs before it in the same test.
class EndToEndSequences : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vantor::test::MakeTempDir("e2e-sequences");
    config_ = dir_ + "/config";
    image_ = dir_ + "/photo.tif";
    // The spec sets no resolution. The sides differ, 9 by 7, so the image's proportions can be
    // told from the sheet's.
    test::TiffSpec spec;
    spec.width = 9;
    spec.height = 7;
    spec.samples = 3;
    spec.photometric = PHOTOMETRIC_RGB;
    test::WriteTiff(image_, spec);
    // No print system unless a test starts one, and no desktop.
    env_ = {{"CUPS_SERVER", dir_ + "/no-scheduler.sock"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
            {"HOME", dir_}, {"VANTORPRINT_MEASURE", "us"}};
  }

  // One run in the shared settings folder; the job it writes (when it names --output) is read back.
  ProgramRun Print(std::vector<std::string> args, const std::string& output = std::string()) {
    // The command and the image go in front, so callers pass only options. `args` is a copy, and
    // inserting into it leaves the caller's list alone.
    args.insert(args.begin(), {"print", image_});
    // Without an output name no --output is passed, and the destination is left to the other
    // arguments, the settings and the environment.
    if (!output.empty()) args.insert(args.end(), {"--output", dir_ + "/" + output});
    return RunVantorprint(args, config_, env_, dir_);
  }
  // The same command in a settings folder of its own: what the command alone asks for.
  std::string FreshJob(std::vector<std::string> args) {
    args.insert(args.begin(), {"print", image_});
    // The counter is raised here and read again for the settings folder below, so the job and its
    // folder carry the same number and no two calls in a test share settings.
    const std::string file = dir_ + "/fresh-" + std::to_string(++fresh_) + ".ps";
    args.insert(args.end(), {"--output", file});
    const ProgramRun run = RunVantorprint(args, dir_ + "/fresh-config-" + std::to_string(fresh_), env_, dir_);
    // This has to be an EXPECT: the ASSERT macros return without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(run.status, kExitPrinted) << run.err;
    return vantor::test::ReadFileOrEmpty(file);
  }
  std::string Job(const std::string& output) const { return vantor::test::ReadFileOrEmpty(dir_ + "/" + output); }

  std::string dir_, config_, image_;
  std::map<std::string, std::string> env_;
  int fresh_ = 0;
};

TEST_F(EndToEndSequences, FirstPrintWithoutAPrintSystemWritesImageNamePsInTheWorkingFolder) {
  const ProgramRun run = RunVantorprint({"print", image_}, config_, env_, dir_);
  ASSERT_EQ(run.status, kExitPrinted) << run.err;
  const std::string job = vantor::test::ReadFileOrEmpty(dir_ + "/photo.ps");
  // rfind with position 0 can only match at the very start, so this checks that the file begins
  // with the PostScript header.
  EXPECT_EQ(job.rfind("%!PS-Adobe", 0), 0u) << "photo.ps holds " << job.size() << " bytes";
  EXPECT_NE(run.err.find("wrote " + dir_ + "/photo.ps"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Could Not Connect"), std::string::npos) << run.err;
}

TEST_F(EndToEndSequences, FirstPrintGoesToTheDefaultQueueOfTheRunningPrintSystem) {
  vantor::test::PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << cups.Problem();
  vantor::test::RunningSim printer(vantor::test::TestConfig("first-run", 1), kPrinterAddress);
  // The printer must already be running here, because its job port goes into the queue's URI. A
  // raw queue passes the job on without filtering it.
  ASSERT_TRUE(cups.AddRawQueue("first-run", "socket://" + std::string(kPrinterAddress) + ":" +
                                                std::to_string(printer.JobPort())))
      << cups.Problem();
  // The print below names neither a queue nor a channel, so it can only reach the printer through
  // this default.
  cups.Run("lpadmin -d first-run");
  // This replaces the socket path from SetUp, which has no scheduler behind it, and must come
  // before the run.
  env_["CUPS_SERVER"] = cups.SocketPath();

  const ProgramRun run = RunVantorprint({"print", image_}, config_, env_, dir_);
  ASSERT_EQ(run.status, kExitPrinted) << run.err;
  // The scheduler sends the job on its own time, so the print command may return before the
  // printer has the data. Reading the job list without this wait would be a race.
  printer.WaitUntilStopped();
  ASSERT_EQ(printer.Sim().Jobs().size(), 1u) << cups.ErrorLog();
  const std::string received = vantor::test::ReadFileOrEmpty(printer.Sim().Jobs()[0].path);
  EXPECT_NE(received.find("%!PS-Adobe"), std::string::npos);
  // With a print system running, the fallback file of the previous test must not appear.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/photo.ps"));
}

TEST_F(EndToEndSequences, TheSpoolerWithoutASchedulerSaysThePrintSystemIsNotRunning) {
  const ProgramRun run = Print({"-c", "Printer Driver"});
  EXPECT_EQ(run.status, kExitFailed);
  EXPECT_NE(run.err.find("The print system is not running"), std::string::npos) << run.err;
}

TEST_F(EndToEndSequences, TheNetworkChannelWithNoPrinterSaysWhatToDo) {
  const ProgramRun run = Print({"-c", "TCP/IP"});
  EXPECT_EQ(run.status, kExitFailed);
  EXPECT_NE(run.err.find("No network printer is chosen"), std::string::npos) << run.err;
  // An empty address put into the connection error would read exactly like this, so the text must
  // be absent.
  EXPECT_EQ(run.err.find("Could Not Connect to ."), std::string::npos) << run.err;
}

TEST_F(EndToEndSequences, FitLeavesTheUsersScaleForTheNextRuns) {
  // 9 x 7 pixels at 72 ppi fit the page only at the largest scale, 2000 %.
  ASSERT_EQ(Print({"--fit"}, "fit.ps").status, kExitPrinted);
  const ProgramRun plain = Print({}, "plain.ps");
  ASSERT_EQ(plain.status, kExitPrinted) << plain.err;
  // Comparing with a run in an unused settings folder shows whether anything from --fit leaked
  // into this one.
  EXPECT_EQ(JobHeader(Job("plain.ps")), JobHeader(FreshJob({}))) << "a plain run after --fit differs from a first plain run";

  // A second --fit puts a fitted job directly before the 50 % run. It also follows a plain run, so
  // the last check below covers the opposite direction too.
  ASSERT_EQ(Print({"--fit"}, "fit2.ps").status, kExitPrinted);
  const ProgramRun half = Print({"--scale", "50"}, "half.ps");
  ASSERT_EQ(half.status, kExitPrinted) << half.err;
  EXPECT_EQ(JobHeader(Job("half.ps")), JobHeader(FreshJob({"--scale", "50"})));
  EXPECT_EQ(JobHeader(Job("fit2.ps")), JobHeader(FreshJob({"--fit"})));
}

TEST_F(EndToEndSequences, MediaNamesStartingWithHashAreChosenAndKept) {
  const ProgramRun run = Print({"-m", "Vantor Lumo", "-o", "Media Size=#10 Envelope"}, "envelope.ps");
  ASSERT_EQ(run.status, kExitPrinted) << run.err;
  const std::string envelope = PaperOf(Job("envelope.ps"));
  // The envelope must differ from the model's default sheet, or the check that it was kept would
  // also pass after a fall back to the default.
  EXPECT_NE(envelope, PaperOf(FreshJob({"-m", "Vantor Lumo"})));
  // No model or media is given here, so both have to come from the settings the first run stored.
  ASSERT_EQ(Print({}, "again.ps").status, kExitPrinted);
  EXPECT_EQ(PaperOf(Job("again.ps")), envelope) << "the next plain run has lost the envelope";
  ASSERT_EQ(Print({"-o", "Media Size=#6 3/4 Envelope"}, "small.ps").status, kExitPrinted);
  EXPECT_NE(PaperOf(Job("small.ps")), envelope);
}

TEST_F(EndToEndSequences, CustomSizesInMillimetresPrintAndStayWithinTheirLimits) {
  env_["VANTORPRINT_MEASURE"] = "metric";
  // No custom size stored yet: the default sheet, Letter, in millimetres.
  const ProgramRun first = Print({"-m", "Vantor Estra", "-o", "Media Size=Custom"}, "default.ps");
  ASSERT_EQ(first.status, kExitPrinted) << first.err;
  // Letter is 8.5 x 11 inches, and at 72 points to the inch that is 612 x 792.
  EXPECT_EQ(PaperOf(Job("default.ps")), "612 792");

  ASSERT_EQ(Print({"--custom-size", "200x250"}, "typed.ps").status, kExitPrinted);
  // The job holds points: 200 / 25.4 * 72 = 566.929 and 250 / 25.4 * 72 = 708.661.
  EXPECT_EQ(PaperOf(Job("typed.ps")), "566.929 708.661");
  ASSERT_EQ(Print({}, "kept.ps").status, kExitPrinted);
  EXPECT_EQ(PaperOf(Job("kept.ps")), "566.929 708.661");

  // Too narrow: refused as a usage error naming the limits, and nothing is kept of it.
  const ProgramRun narrow = Print({"--custom-size", "10x250"}, "narrow.ps");
  EXPECT_EQ(narrow.status, kExitUsage) << narrow.err;
  EXPECT_NE(narrow.err.find("Allowed values: 92.08 to 332.23 mm."), std::string::npos) << narrow.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/narrow.ps"));
  // A plain run after the refusal must still give the 200 x 250 sheet, which shows that the
  // refused width did not replace the stored one.
  ASSERT_EQ(Print({}, "after.ps").status, kExitPrinted);
  EXPECT_EQ(PaperOf(Job("after.ps")), "566.929 708.661");
}

TEST_F(EndToEndSequences, OutOfRangeValuesAreUsageErrorsThatNameTheRange) {
  struct Case {
    std::vector<std::string> args;
    const char* allowed;
  };
  // Each value lies just outside one end of its range or well past it: 5000 is over 1000, 5 is
  // under 10 and 9 is over 4. The last limit is in inches because SetUp selects US units.
  const Case cases[] = {
      {{"-n", "5000"}, "Allowed values: 1 to 1000."},
      {{"--scale", "5"}, "Allowed values: 10 to 2000 %."},
      {{"--separation", "9"}, "Allowed values: 0 to 4 inches."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowed);
    const ProgramRun run = Print(c.args, "range.ps");
    EXPECT_EQ(run.status, kExitUsage) << run.err;
    EXPECT_NE(run.err.find(c.allowed), std::string::npos) << run.err;
  }
}

TEST_F(EndToEndSequences, ManualFeedSendsTheMediumTheDialogShows) {
  for (const char* model : {"Vantor Delma", "Vantor Cordo"}) {
    SCOPED_TRACE(model);
    // Drops the seven characters of "Vantor ", so "Vantor Delma" gives "Delma" and the two models
    // write to different files.
    const std::string name = std::string(model).substr(7);
    // Stores the upper tray first, so the manual feed run has a tray choice to override. The runs
    // after it leave out -m and use the model stored here.
    ASSERT_EQ(Print({"-m", model, "-o", "Media=Upper Tray"}, name + "-tray.ps").status, kExitPrinted);
    const ProgramRun manual = Print({"-o", "Manual Feed=on"}, name + "-manual.ps");
    ASSERT_EQ(manual.status, kExitPrinted) << manual.err;
    const std::string job = JobHeader(Job(name + "-manual.ps"));
    EXPECT_NE(job.find("/ManualFeed true"), std::string::npos);
    EXPECT_EQ(job.find("/MediaPosition 0"), std::string::npos) << "the manual feed job still asks for the upper tray";
    // The reference job chooses "Paper" explicitly before turning manual feed on. Equality means
    // that manual feed moved the medium from the tray to that choice.
    EXPECT_EQ(job, JobHeader(FreshJob({"-m", model, "-o", "Media=Paper", "-o", "Manual Feed=on"})));
    // The next plain run starts with manual feed off and keeps the paper the dialog showed.
    ASSERT_EQ(Print({}, name + "-next.ps").status, kExitPrinted);
    EXPECT_EQ(JobHeader(Job(name + "-next.ps")), JobHeader(FreshJob({"-m", model, "-o", "Media=Paper"})));
  }
}

TEST_F(EndToEndSequences, FileNamesWithHashesAndQuotesAreWrittenAsGiven) {
  // The name on disk is job #1 "a\b".ps, with spaces, a hash, double quotes and one backslash, all
  // of which must survive unchanged.
  const std::string job = dir_ + "/job #1 \"a\\b\".ps", proof = dir_ + "/proof #1.png";
  ASSERT_EQ(RunVantorprint({"print", image_, "--output", job}, config_, env_, dir_).status, kExitPrinted);
  EXPECT_TRUE(std::filesystem::exists(job));
  const ProgramRun run = RunVantorprint({"proof", image_, "--png", proof, "--dpi", "20"}, config_, env_, dir_);
  ASSERT_EQ(run.status, kExitPrinted) << run.err;
  EXPECT_TRUE(std::filesystem::exists(proof));
}

TEST_F(EndToEndSequences, PreviewPngIsThePageAsTheDialogDrawsIt) {
  const ProgramRun run = Print({"-m", "Vantor Lumo", "-o", "Media Size=Letter", "--preview-png", dir_ + "/preview.png"},
                               "preview.ps");
  ASSERT_EQ(run.status, kExitPrinted) << run.err;
  const auto png = OpenImage(dir_ + "/preview.png");
  const ImageInfo& info = png->Info();
  // The buffer size and the pixel arithmetic below assume three bytes a pixel, so the test stops
  // here if the image has another layout.
  ASSERT_EQ(info.planes, 3);
  // The control has the sheet's proportions (8.5 x 11), not the image's (9 x 7).
  EXPECT_NEAR(double(info.width) / info.height, 8.5 / 11, 0.03) << info.width << " x " << info.height;
  std::vector<uint8_t> rgb(static_cast<size_t>(info.width) * info.height * 3);
  png->ReadRows(0, info.height, 0, 2, rgb.data(), static_cast<size_t>(info.width) * 3);
  auto at = [&](int x, int y) { return &rgb[(static_cast<size_t>(y) * info.width + x) * 3]; };
  // The page's grey, and the image in colour in the lower left corner of the printable area.
  const uint8_t* middle = at(info.width / 2, info.height / 3);
  EXPECT_EQ(std::vector<uint8_t>(middle, middle + 3), (std::vector<uint8_t>{224, 224, 224}));
  // `left` and `top` start one past the last column and row, so the first coloured pixel always
  // lowers them.
  int coloured = 0, left = info.width, top = info.height;
  for (int y = 0; y < info.height; ++y)
    for (int x = 0; x < info.width; ++x) {
      const uint8_t* p = at(x, y);
      if (p[0] == p[1] && p[1] == p[2]) continue;  // background, outline, grey blocks
      ++coloured;
      left = std::min(left, x);
      top = std::min(top, y);
    }
  // This count is needed: with no coloured pixel `top` would stay at the height and pass the last
  // check.
  EXPECT_GT(coloured, 0) << "the copies are not drawn in colour";
  EXPECT_LT(left, info.width / 4);
  // Rows count from the top, so the highest coloured pixel must lie in the bottom quarter: below
  // row 300 of a 400-row preview.
  EXPECT_GT(top, info.height * 3 / 4);
}

TEST_F(EndToEndSequences, EveryModelHasAHelpPageCoveringEachOption) {
  const ProgramRun models = RunVantorprint({"list", "models"}, config_, env_, dir_);
  ASSERT_EQ(models.status, kExitPrinted) << models.err;
  std::vector<std::string> names;
  // Splits the output at newlines, one model name a line. Text after the last newline is not
  // taken.
  for (size_t start = 0, end; (end = models.out.find('\n', start)) != std::string::npos; start = end + 1)
    names.push_back(models.out.substr(start, end - start));
  ASSERT_FALSE(names.empty());
  for (const std::string& model : names) {
    SCOPED_TRACE(model);
    const ProgramRun help = RunVantorprint({"help", model}, config_, env_, dir_);
    ASSERT_EQ(help.status, kExitPrinted) << help.err;
    // The first line that `help` prints is the path of the page, which is then read from disk.
    const std::string path = help.out.substr(0, help.out.find('\n'));
    const std::string page = vantor::test::ReadFileOrEmpty(path);
    ASSERT_NE(page.find("<h1>" + model + "</h1>"), std::string::npos) << path;
    const ProgramRun options = RunVantorprint({"list", "options", model}, config_, env_, dir_);
    for (size_t start = 0, end; (end = options.out.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = options.out.substr(start, end - start);
      // Lines indented by four spaces are choices and lines without " = " are no rows. From "Media
      // Size = Letter" the label "Media Size" remains, and the page must hold it as a <dt> term.
      if (line.rfind("    ", 0) == 0 || line.find(" = ") == std::string::npos) continue;
      const std::string label = line.substr(0, line.find(" = "));
      EXPECT_NE(page.find("<dt>" + label + "</dt>"), std::string::npos) << label << " is not explained in " << path;
    }
  }
  const ProgramRun network = RunVantorprint({"help", "TCP/IP"}, config_, env_, dir_);
  ASSERT_EQ(network.status, kExitPrinted) << network.err;
  EXPECT_NE(vantor::test::ReadFileOrEmpty(network.out.substr(0, network.out.find('\n'))).find("Add/Edit TCP Printer"),
            std::string::npos);
  const ProgramRun unknown = RunVantorprint({"help", "Vantor Nemo"}, config_, env_, dir_);
  EXPECT_EQ(unknown.status, kExitFailed);
}

// A stale display (the X server has gone): every command works headless, and only --dialog
// stops, with a message, instead of taking the program down.
TEST_F(EndToEndSequences, AStaleDisplayLeavesEveryHeadlessCommandWorking) {
  env_["DISPLAY"] = ":99";
  env_["WAYLAND_DISPLAY"] = "wayland-99";
  // Wayland clients look for their socket in this folder, and the test puts none there, so that
  // display is as dead as the X one.
  env_["XDG_RUNTIME_DIR"] = dir_;
  // The order matters for the printer commands, since "Office" must be added before it can be
  // removed. All of the commands share one settings folder.
  const std::vector<std::vector<std::string>> commands = {
      {"print", image_, "--output", dir_ + "/stale.ps"},
      {"print", image_},
      {"list", "models"},
      {"list", "channels"},
      {"list", "options", "Vantor Lumo"},
      {"list", "ports", "PostScript File"},
      {"list", "profiles"},
      {"printers", "add", "Office", "127.0.0.1"},
      {"printers", "list"},
      {"printers", "remove", "Office"},
      {"about"},
      {"help"},
      {"help", "Vantor Lumo"},
      {"proof", image_, "--png", dir_ + "/proof.png", "--dpi", "20"},
  };
  for (const auto& args : commands) {
    // The modulo keeps one-word commands in bounds: for {"about"} 1 % 1 is 0, so the trace reads
    // "about about".
    SCOPED_TRACE(args[0] + " " + args[1 % args.size()]);
    const ProgramRun run = RunVantorprint(args, config_, env_, dir_);
    EXPECT_EQ(run.status, kExitPrinted) << run.err;
  }
  const ProgramRun dialog = RunVantorprint({"print", image_, "--dialog"}, config_, env_, dir_);
  EXPECT_EQ(dialog.status, kExitFailed) << dialog.err;
  EXPECT_NE(dialog.err.find("cannot show its dialog: the display :99 cannot be reached"), std::string::npos)
      << dialog.err;
}

}  // namespace
}  // namespace vantor::host::e2e
