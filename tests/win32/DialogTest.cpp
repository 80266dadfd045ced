// The dialogs as native Win32 windows under Wine on a virtual screen: with
// VANTORPRINT_SHOW_DIALOGS the automation script drives the shown windows, each action reaching
// the same handlers as headless, and after every action the window's controls (read back from
// the window) must show what the dialog's controls hold. Screenshots of each dialog are kept in
// the build's Testing/screenshots/ for a person to look at.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/ExitStatus.h"
#include "tests/printer-sim/SimTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/win32/WineSession.h"

namespace vantor::test::wine {
namespace {

namespace fs = std::filesystem;

struct Shown {
  std::string dir, shots, log;
  std::map<std::string, std::string> Environment() const {
    auto env = FixedEnvironment();
    env["VANTORPRINT_SHOW_DIALOGS"] = "1";
    env["VANTORPRINT_SCREENSHOT_DIR"] = WindowsPath(shots);
    env["VANTORPRINT_WINDOW_LOG"] = WindowsPath(log);
    return env;
  }
};

Shown MakeShown(const char* hint) {
  Shown s;
  s.dir = MakeTempDir(hint);
  s.shots = s.dir + "/shots";
  s.log = s.dir + "/windows.log";
  fs::create_directories(s.shots);
  return s;
}

// The screenshots taken of dialog `id`, in order.
std::vector<fs::path> ShotsOf(const std::string& dir, int id) {
  std::vector<fs::path> shots;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("dialog-" + std::to_string(id) + "-", 0) == 0)
      shots.push_back(entry.path());
  std::sort(shots.begin(), shots.end());
  return shots;
}

// True when the bitmap holds more than one colour (a window that drew its controls).
bool HasContent(const fs::path& bitmap) {
  const std::string bytes = ReadFileOrEmpty(bitmap.string());
  if (bytes.size() < 60) return false;
  const std::size_t start = 54;
  for (std::size_t i = start + 3; i + 2 < bytes.size(); i += 3)
    if (bytes.compare(i, 3, bytes, start, 3) != 0) return true;
  return false;
}

// An RGB picture read from a file, three bytes a pixel, rows top to bottom.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* Row(int y) const { return &rgb[static_cast<std::size_t>(y) * width * 3]; }
};

// A screenshot as the Win32 view writes it: a bottom-up 24-bit bitmap file.
Picture ReadScreenshot(const fs::path& bitmap) {
  const std::string bytes = ReadFileOrEmpty(bitmap.string());
  Picture p;
  if (bytes.size() < 54) return p;
  auto number = [&](std::size_t at) {
    int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  const int32_t offset = number(10), width = number(18), height = number(22);
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  if (width <= 0 || height <= 0 || bytes.size() < offset + stride * height) return p;
  p.width = width;
  p.height = height;
  p.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const char* from = bytes.data() + offset + stride * (height - 1 - y);
    uint8_t* to = &p.rgb[static_cast<std::size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x, from += 3, to += 3) {
      to[0] = static_cast<uint8_t>(from[2]);
      to[1] = static_cast<uint8_t>(from[1]);
      to[2] = static_cast<uint8_t>(from[0]);
    }
  }
  return p;
}

Picture ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture p;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  image.format = PNG_FORMAT_RGB;
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  return p;
}

// True when `part` appears pixel for pixel somewhere in `whole`.
bool Contains(const Picture& whole, const Picture& part) {
  if (part.width == 0 || part.width > whole.width || part.height > whole.height) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(part.width) * 3;
  for (int y = 0; y + part.height <= whole.height; ++y)
    for (int x = 0; x + part.width <= whole.width; ++x) {
      int row = 0;
      while (row < part.height && std::memcmp(whole.Row(y + row) + x * 3, part.Row(row), rowBytes) == 0) ++row;
      if (row == part.height) return true;
    }
  return false;
}

// Keeps the last screenshot of a dialog as a PNG among the build's test artefacts.
void Keep(const fs::path& bitmap, const std::string& name) {
  fs::create_directories(VANTOR_SCREENSHOT_DIR);
  const std::string png = std::string(VANTOR_SCREENSHOT_DIR) + "/" + name + ".png";
  if (std::system(("/usr/bin/convert '" + bitmap.string() + "' '" + png + "' 2>/dev/null").c_str()) != 0)
    fs::copy_file(bitmap, std::string(VANTOR_SCREENSHOT_DIR) + "/" + name + ".bmp",
                  fs::copy_options::overwrite_existing);
}

struct Step {
  std::string action, window, controls;
};

std::vector<Step> ReadLog(const std::string& path) {
  std::vector<Step> steps;
  std::istringstream in(ReadFileOrEmpty(path));
  std::string a, w, c;
  while (std::getline(in, a) && std::getline(in, w) && std::getline(in, c))
    steps.push_back({a, w.substr(w.find(' ') + 1), c.substr(c.find(' ') + 1)});
  return steps;
}

class Win32Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    VANTOR_REQUIRE_WINE();
    if (Display().empty()) GTEST_SKIP() << "Xvfb is not installed: no screen to show the dialogs on";
  }
};

TEST_F(Win32Dialogs, ScriptDrivesTheShownMainDialog) {
  const Shown shown = MakeShown("win32-dialog");
  const Install windows("dialog");
  // The colour preview is asked for, and the page it drew kept: the window must show that page.
  const std::vector<std::string> options{"-m", "Vantor Lumo", "-o", "Media Size=A4", "-o", "Quality=Enhanced",
                                         "--preview-png", WindowsPath(shown.dir + "/preview.png")};
  std::vector<std::string> args{"print", WindowsPath(SourceDir() + "/samples/sample.tif"), "--output",
                                WindowsPath(shown.dir + "/shown.ps")};
  args.insert(args.end(), options.begin(), options.end());
  const WineRun run = windows.Run(args, shown.Environment());
  ASSERT_EQ(run.status, host::kExitPrinted) << run.err;

  const std::vector<Step> steps = ReadLog(shown.log);
  ASSERT_GE(steps.size(), 4u) << "the shown dialog followed too few actions";
  for (const Step& step : steps) EXPECT_EQ(step.window, step.controls) << step.action;
  // Before "press 1": the window shows the scripted model and options.
  const Step& chosen = steps[steps.size() - 2];
  EXPECT_NE(chosen.window.find("\"text\":\"Vantor Lumo\""), std::string::npos) << chosen.window;
  EXPECT_NE(chosen.window.find("\"text\":\"A4\""), std::string::npos) << chosen.window;
  EXPECT_NE(chosen.window.find("\"text\":\"Enhanced\""), std::string::npos) << chosen.window;

  // The page preview on the screen is the raster the dialog drew, pixel for pixel.
  const Picture preview = ReadPng(shown.dir + "/preview.png");
  ASSERT_GT(preview.width, 20) << "the run kept no preview";
  const std::vector<fs::path> mainShots = ShotsOf(shown.shots, 2004);
  ASSERT_FALSE(mainShots.empty());
  const fs::path& lastShown = mainShots.size() > 1 ? mainShots[mainShots.size() - 2] : mainShots.back();
  EXPECT_TRUE(Contains(ReadScreenshot(lastShown), preview)) << lastShown << " does not show the page preview";

  // The shown run prints what the headless one prints.
  args[3] = WindowsPath(shown.dir + "/headless.ps");
  ASSERT_EQ(windows.Run(args, FixedEnvironment()).status, host::kExitPrinted);
  EXPECT_TRUE(ReadFileOrEmpty(shown.dir + "/shown.ps") == ReadFileOrEmpty(shown.dir + "/headless.ps"));

  // The main dialog (2004) at every step, the progress dialog (2002) while the job ran.
  for (int id : {2004, 2002}) {
    const std::vector<fs::path> shots = ShotsOf(shown.shots, id);
    ASSERT_FALSE(shots.empty()) << "no screenshot of dialog " << id;
    EXPECT_TRUE(HasContent(shots.back())) << shots.back() << " is blank";
    Keep(shots.back(), "win32-dialog-" + std::to_string(id));
  }
}

// The proof from the shown main dialog (which carries "Proof..." beside Print): Ghostscript is
// not installed in the prefix, so the run says so and an earlier sheet stays.
TEST_F(Win32Dialogs, ProofWithoutGhostscriptSaysWhy) {
  const Shown shown = MakeShown("win32-proof");
  const Install windows("proof");
  const std::string png = shown.dir + "/proof.png";
  WriteFileOrDie(png, "an earlier proof");
  const WineRun run = windows.Run({"proof", WindowsPath(SourceDir() + "/samples/sample.tif"), "--png", WindowsPath(png)},
                                  shown.Environment());
  EXPECT_EQ(run.status, host::kExitFailed) << run.err;
  EXPECT_NE(run.err.find("Install the package \"ghostscript\""), std::string::npos) << run.err;
  EXPECT_EQ(ReadFileOrEmpty(png), "an earlier proof");
  for (const Step& step : ReadLog(shown.log)) EXPECT_EQ(step.window, step.controls) << step.action;
  const std::vector<fs::path> shots = ShotsOf(shown.shots, 2004);
  ASSERT_FALSE(shots.empty());
  Keep(shots.back(), "win32-dialog-proof");
}

TEST_F(Win32Dialogs, AboutBoxIsShown) {
  const Shown shown = MakeShown("win32-about");
  const Install windows("about");
  const WineRun run = windows.Run({"about"}, shown.Environment());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("VantorPrint"), std::string::npos) << run.out;
  const std::vector<Step> steps = ReadLog(shown.log);
  ASSERT_FALSE(steps.empty());
  for (const Step& step : steps) EXPECT_EQ(step.window, step.controls) << step.action;
  const int about = std::stoi(steps.front().action.substr(7));
  const std::vector<fs::path> shots = ShotsOf(shown.shots, about);
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(HasContent(shots.front()));
  Keep(shots.front(), "win32-dialog-about");
}

// A network print shows the connect dialog while the connection is made, then the progress
// dialog while the job is sent.
TEST_F(Win32Dialogs, ConnectAndProgressDialogsOfANetworkPrint) {
  const std::string address = "127.0.0.184";
  printersim::SimConfig config = TestConfig("win32-dialog-network", 1);
  config.jobPort = 9100;
  config.statusPort = 9101;
  RunningSim printer(config, address);
  const Shown shown = MakeShown("win32-dialog-network");
  const Install windows("dialog-network");
  ASSERT_EQ(windows.Run({"printers", "add", "Studio", address}).status, 0);
  const WineRun run = windows.Run({"print", WindowsPath(SourceDir() + "/samples/sample.tif"), "-m", "Vantor Delma",
                                   "-c", "TCP/IP", "-p", "Studio"},
                                  shown.Environment());
  ASSERT_EQ(run.status, host::kExitPrinted) << run.err;
  printer.WaitUntilStopped();
  EXPECT_EQ(printer.Sim().Jobs().size(), 1u);
  for (int id : {139, 2002}) {
    const std::vector<fs::path> shots = ShotsOf(shown.shots, id);
    ASSERT_FALSE(shots.empty()) << "no screenshot of dialog " << id;
    EXPECT_TRUE(HasContent(shots.front())) << shots.front() << " is blank";
    Keep(shots.front(), "win32-dialog-" + std::to_string(id));
  }
}

// The network printer list (2000) and its entry dialog (2001), opened from the main dialog as
// the Help command for the TCP/IP channel opens them, then the entry dialog's Help button: the
// page beside the module is named.
TEST_F(Win32Dialogs, PrinterListAndEntryDialogsAreShown) {
  const Shown shown = MakeShown("win32-printer-list");
  const Install windows("printer-list");
  const WineRun run = windows.Run({"help", "TCP/IP"}, shown.Environment());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(WindowsPath(windows.Dir()) + "\\ospAddEd.html"), std::string::npos) << run.out;
  for (const Step& step : ReadLog(shown.log)) EXPECT_EQ(step.window, step.controls) << step.action;
  for (int id : {2000, 2001}) {
    const std::vector<fs::path> shots = ShotsOf(shown.shots, id);
    ASSERT_FALSE(shots.empty()) << "no screenshot of dialog " << id;
    EXPECT_TRUE(HasContent(shots.front())) << shots.front() << " is blank";
    Keep(shots.front(), "win32-dialog-" + std::to_string(id));
  }
}

// Mean brightness (0-1) of the whole virtual screen, or -1 when it cannot be read. The empty
// screen is black; a shown dialog is mostly light grey.
double ScreenBrightness(const std::string& png) {
  const std::string command = "DISPLAY='" + Display() + "' /usr/bin/import -window root '" + png +
                              "' 2>/dev/null && /usr/bin/convert '" + png + "' -format '%[fx:mean]' info: 2>/dev/null";
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return -1;
  char text[64] = {};
  const bool read = std::fgets(text, sizeof text, out) != nullptr;
  const int status = ::pclose(out);
  return read && status == 0 ? std::atof(text) : -1;
}

// Without a script the module shows its own modal dialog (DialogBoxIndirectParam) and waits for
// the user: the window appears on the screen while the program keeps waiting.
TEST_F(Win32Dialogs, InteractiveRunShowsTheMainDialogAndWaits) {
  if (std::system("test -x /usr/bin/import") != 0) GTEST_SKIP() << "ImageMagick's import is not installed";
  const std::string dir = MakeTempDir("win32-interactive");
  const std::string shot = dir + "/screen.png";
  ASSERT_LT(ScreenBrightness(shot), 0.02) << "the screen is not empty before the run";
  const Install windows("interactive");
  std::string command = "cd '" + dir + "' && " + WineEnvironment() + "exec timeout -k 2 60 wine '" + windows.Dir() +
                        "/vantorprint.exe' print '" + WindowsPath(SourceDir() + "/samples/sample.tif") +
                        "' --dialog >/dev/null 2>&1 </dev/null";
  const pid_t run = ::fork();
  ASSERT_GE(run, 0);
  if (run == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  double brightness = 0;
  bool exited = false;
  for (int attempt = 0; attempt < 60 && brightness < 0.2 && !exited; ++attempt) {
    ::usleep(500 * 1000);
    exited = ::waitpid(run, nullptr, WNOHANG) == run;
    if (!exited) brightness = ScreenBrightness(shot);
  }
  if (fs::exists(shot)) Keep(shot, "win32-dialog-interactive");
  if (!exited) {
    ::kill(run, SIGTERM);  // the user never comes: end the waiting program
    ::waitpid(run, nullptr, 0);
  }
  EXPECT_FALSE(exited) << "the program ended instead of waiting for the user";
  EXPECT_GE(brightness, 0.2) << "no dialog appeared on the screen";
  // Its window goes with it, so later screenshots show only their own dialogs.
  for (int attempt = 0; attempt < 20 && ScreenBrightness(shot) >= 0.02; ++attempt) ::usleep(250 * 1000);
}

}  // namespace
}  // namespace vantor::test::wine
