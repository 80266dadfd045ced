// The vantorprint program run as users run it, with the real plug-in module beside it: exit
// statuses and messages for the paths that do not need a print job.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"

namespace vantor::host {
namespace {

// Runs the built program through the shell and checks its exit status and what it writes.
// RunProgram builds the command line, waits for the end and returns a ProgramRun. The two about
// tests call it directly; the error and refusal cases come from a table of StatusCase rows, whose
// placeholder arguments the test body first swaps for TIFF files made on the spot.
struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// Quotes each argument for the shell and runs the program with its outputs in files.
ProgramRun RunProgram(const std::vector<std::string>& args) {
  const std::string dir = vantor::test::MakeTempDir("program");
  std::string command = "'" + vantor::test::BinDir() + "/vantorprint'";
  for (const std::string& a : args) {
    std::string quoted;
    // A single quote cannot stand inside single quotes, so it closes the string, adds an escaped
    // quote and opens the string again: it's becomes 'it'\''s'.
    for (char c : a) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += " '" + quoted + "'";
  }
  // With empty standard input, a program that reads it gets end of file instead of waiting on a
  // terminal.
  command += " >'" + dir + "/out' 2>'" + dir + "/err' </dev/null";
  const int raw = std::system(command.c_str());
  ProgramRun run;
  // system returns a wait status, not the exit code. Without a normal exit the result is -1, which
  // no case here expects.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = vantor::test::ReadFileOrEmpty(dir + "/out");
  run.err = vantor::test::ReadFileOrEmpty(dir + "/err");
  return run;
}

std::string WriteTiffImage(const char* name, int samples, int bits, int photometric) {
  const std::string path = vantor::test::MakeTempDir("program-image") + "/" + name;
  test::TiffSpec spec;
  spec.samples = samples;
  spec.bits = bits;
  spec.photometric = photometric;
  test::WriteTiff(path, spec);
  return path;
}

TEST(Program, AboutShowsThePluginsAboutText) {
  const ProgramRun run = RunProgram({"about"});
  EXPECT_EQ(run.status, 0) << run.err;
  // rfind from position 0 can match only at the very start, so the version line must come first.
  EXPECT_EQ(run.out.rfind("VantorPrint v1.2\n", 0), 0u) << run.out;
  EXPECT_EQ(run.out.find('{'), std::string::npos) << "dialog dump leaked: " << run.out;
}

TEST(Program, AboutWithAnExplicitPlugin) {
  const ProgramRun run = RunProgram({"--plugin", vantor::test::BinDir() + "/libVNTRPRNT.so", "about"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("VantorPrint v1.2"), std::string::npos);
}

struct StatusCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* stderrPart;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// StatusCase.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class ProgramStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ProgramStatusTest, ExitsWithStatusAndMessage) {
  const StatusCase& c = GetParam();
  std::vector<std::string> args = c.args;
  for (std::string& a : args) {
    // Placeholders for files the case needs.
    if (a == "@duotone") a = WriteTiffImage("duotone.tif", 2, 8, PHOTOMETRIC_MINISBLACK);
    if (a == "@multichannel") a = WriteTiffImage("five.tif", 5, 8, PHOTOMETRIC_SEPARATED);
    if (a == "@twobit") a = WriteTiffImage("twobit.tif", 1, 2, PHOTOMETRIC_MINISBLACK);
  }
  const ProgramRun run = RunProgram(args);
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_NE(run.err.find(c.stderrPart), std::string::npos) << run.err;
}

// Status 2 goes with a bad command line, 1 with a file or module that cannot be used, 3 with an
// image the plug-in refuses. An @ name must match one replaced in the test body, or it reaches the
// program as a literal path.
const StatusCase kStatusCases[] = {
    {"UsageErrorShowsUsage", {"print"}, 2, "usage: vantorprint print IMAGE"},
    {"UnknownCommand", {"frobnicate"}, 2, "vantorprint: unknown command 'frobnicate'"},
    {"MissingImage", {"print", "/nonexistent/photo.tif"}, 1, "/nonexistent/photo.tif: cannot open the file"},
    {"UnsupportedLayout", {"print", "@twobit"}, 1, "2 bits per sample are not supported"},
    {"DuotoneRefusedByPlugin", {"print", "@duotone"}, 3, "the plug-in cannot print Duotone images"},
    {"MultichannelRefusedByPlugin", {"print", "@multichannel"}, 3, "the plug-in cannot print Multichannel images"},
    {"PluginMissing", {"--plugin", "/nonexistent/libVNTRPRNT.so", "about"}, 1, "cannot load the plug-in /nonexistent/"},
};

INSTANTIATE_TEST_SUITE_P(Program, ProgramStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::host
