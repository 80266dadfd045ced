// Every model row is reachable from the command line by its label: `vantorprint list options
// MODEL` shows each row with its current value and its choices, and a print with
// `-o LABEL=VALUE` for another choice is accepted and changes what the job asks of the printer.
// Labels and values the dialog does not have are refused with a message naming them.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "host/ExitStatus.h"
#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

struct Row {
  std::string label, value;
  std::vector<std::string> choices;  // a check row: on and off
};

// Parses `list options`: "LABEL = VALUE" then the choices indented, or
// "LABEL = on|off    (on|off)" for a check row.
std::vector<Row> ParseOptions(const std::string& text) {
  std::vector<Row> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("    ", 0) == 0) {
      if (!rows.empty()) rows.back().choices.push_back(line.substr(4));
      continue;
    }
    const size_t eq = line.find(" = ");
    if (eq == std::string::npos) continue;
    Row row{line.substr(0, eq), line.substr(eq + 3), {}};
    if (const size_t check = row.value.find("    (on|off)"); check != std::string::npos) {
      row.value.resize(check);
      row.choices = {"on", "off"};
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// What the job asks of the printer before the image data: the prolog and the model's page
// setup, without the creation date.
std::string JobHeader(const std::string& job) {
  const size_t setup = job.find("%%BeginSetup");
  const size_t image = setup == std::string::npos ? std::string::npos : job.find("ProcessImage", setup);
  return WithoutDate(job.substr(0, image));
}

// Rows a model shows and keeps in its settings without sending anything to the printer.
bool StoredOnly(const std::string& model, const std::string& label) {
  return model == "Vantor Iver" && label == "No Margins";
}

class EndToEndOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vantor::test::MakeTempDir("e2e-options");
    image_ = dir_ + "/photo.tif";
    test::TiffSpec spec;
    spec.width = 9;
    spec.height = 7;
    spec.samples = 3;
    spec.photometric = PHOTOMETRIC_RGB;
    test::WriteTiff(image_, spec);
  }

  // Prints to a file with a fresh settings folder, so that every print starts from the defaults.
  ProgramRun Print(const std::string& model, const std::vector<std::string>& extra, std::string* job) {
    const std::string out = vantor::test::MakeTempDir("e2e-options-job") + "/job.ps";
    std::vector<std::string> args = {"print", image_, "-m", model, "--yes", "--output", out};
    args.insert(args.end(), extra.begin(), extra.end());
    const ProgramRun run = RunVantorprint(args);
    if (job) *job = vantor::test::ReadFileOrEmpty(out);
    return run;
  }

  std::string dir_, image_;
};

TEST_F(EndToEndOptions, EveryRowOfEveryModelIsSetByItsLabel) {
  const ProgramRun models = RunVantorprint({"list", "models"});
  ASSERT_EQ(models.status, 0) << models.err;
  ASSERT_FALSE(Lines(models.out).empty());
  for (const std::string& model : Lines(models.out)) {
    SCOPED_TRACE(model);
    const ProgramRun listed = RunVantorprint({"list", "options", model});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const std::vector<Row> rows = ParseOptions(listed.out);
    EXPECT_FALSE(rows.empty()) << listed.out;

    std::string plain;
    const ProgramRun base = Print(model, {}, &plain);
    ASSERT_EQ(base.status, 0) << base.err;
    for (const Row& row : rows) {
      SCOPED_TRACE(row.label);
      ASSERT_FALSE(row.choices.empty()) << listed.out;
      EXPECT_NE(std::find(row.choices.begin(), row.choices.end(), row.value), row.choices.end())
          << "the current value is not among the choices";
      const auto other = std::find_if(row.choices.begin(), row.choices.end(),
                                      [&](const std::string& c) { return c != row.value; });
      if (other == row.choices.end()) continue;  // a row with one choice has nothing to change
      const std::string option = row.label + "=" + *other;
      std::string job;
      ProgramRun run = Print(model, {"-o", option}, &job);
      std::string before = plain;
      // A row another row enables (a manual feed's media) is set after a change of that row.
      for (const Row& first : rows)
        for (const std::string& enabling : first.choices) {
          if (run.status == kExitPrinted || run.err.find("is disabled") == std::string::npos) break;
          if (&first == &row || enabling == first.value) continue;
          const std::string firstOption = first.label + "=" + enabling;
          run = Print(model, {"-o", firstOption, "-o", option}, &job);
          if (run.status == kExitPrinted) Print(model, {"-o", firstOption}, &before);
        }
      ASSERT_EQ(run.status, kExitPrinted) << "-o '" << option << "': " << run.err;
      if (!StoredOnly(model, row.label)) {
        EXPECT_TRUE(JobHeader(job) != JobHeader(before)) << "-o '" << option << "' changed nothing in the job";
      }
    }
  }
}

struct BadOption {
  const char* name;
  std::string option;
  const char* named;  // what the message must name
  int status;
};

void PrintTo(const BadOption& c, std::ostream* out) { *out << c.name; }

class EndToEndBadOption : public EndToEndOptions, public ::testing::WithParamInterface<BadOption> {};

TEST_P(EndToEndBadOption, IsRefusedWithAMessageNamingIt) {
  const BadOption& c = GetParam();
  std::string job;
  const ProgramRun run = Print("Vantor Delma", {"-o", c.option}, &job);
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  EXPECT_TRUE(job.empty()) << "a job was written";
}

const BadOption kBadOptions[] = {
    {"UnknownLabel", "Paper Colour=Blue", "Paper Colour", kExitUsage},
    {"UnknownChoice", "Media Size=Tabloid Extra", "Tabloid Extra", kExitUsage},
    {"CheckRowTakesOnOrOff", "Manual Feed=maybe", "maybe", kExitFailed},
};

INSTANTIATE_TEST_SUITE_P(Options, EndToEndBadOption, ::testing::ValuesIn(kBadOptions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EndToEndOptionSyntax, AnOptionWithoutAValueIsAUsageError) {
  const ProgramRun run = RunVantorprint({"print", "photo.tif", "-o", "Media Size"});
  EXPECT_EQ(run.status, kExitUsage) << run.err;
  EXPECT_NE(run.err.find("Media Size"), std::string::npos) << run.err;
}

// The settings file keeps "Scale to Fit" from the last job; a scale given now still applies.
TEST(EndToEndStoredSettings, AScaleIsTakenAfterAJobThatScaledToFit) {
  const std::string dir = vantor::test::MakeTempDir("stored-fit");
  const std::string image = dir + "/photo.png";
  test::WritePng(image, test::PngSpec{});
  const std::string config = dir + "/config";
  const ProgramRun fit = RunVantorprint({"print", image, "--fit", "--output", dir + "/fit.ps"}, config);
  ASSERT_EQ(fit.status, kExitPrinted) << fit.err;
  const ProgramRun scaled = RunVantorprint({"print", image, "--scale", "50", "--output", dir + "/half.ps"}, config);
  EXPECT_EQ(scaled.status, kExitPrinted) << scaled.err;
  EXPECT_NE(vantor::test::ReadFileOrEmpty(dir + "/half.ps"), "");
}

}  // namespace
}  // namespace vantor::host::e2e
