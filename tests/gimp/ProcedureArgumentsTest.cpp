// The procedure's settings become the command line `vantorprint print` parses: option lines
// however a script writes them, defaults left out, and values the command line refuses refused.
#include <gtest/gtest.h>

#include "gimp/ProcedureArguments.h"
#include "host/CommandLine.h"

namespace vantor::gimp {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

// One options argument as a script might write it, with the label and value pairs expected from it
// in order. The name becomes the test's suffix, so it must be unique and hold only letters, digits
// or underscores.
struct OptionLinesCase {
  const char* name;
  std::string text;
  Options expected;
};

// Only the first equals sign separates label from value: "Label=a=b" gives "Label" and "a=b". A
// carriage return must not end up in the value, and a line of spaces counts as blank.
const OptionLinesCase kOptionLines[] = {
    {"None", "", {}},
    {"OneWithoutLineEnd", "Media Size=A4", {{"Media Size", "A4"}}},
    {"WindowsLineEnds", "Media Size=A4\r\nMedia=Paper\r\n", {{"Media Size", "A4"}, {"Media", "Paper"}}},
    {"BlankLinesSkipped", "\n  \nMedia=Paper\n\n", {{"Media", "Paper"}}},
    {"ValueWithEquals", "Label=a=b", {{"Label", "a=b"}}},
};

class OptionLines : public ::testing::TestWithParam<OptionLinesCase> {};

// Builds the arguments and parses them back, so both halves must agree. Comparing whole vectors
// also catches a changed order or an extra pair.
TEST_P(OptionLines, BecomeOneOptionEach) {
  PrintArguments arguments;
  arguments.options = GetParam().text;
  const host::Command command = host::ParseCommandLine(PrintCommandLine(arguments, "photo.png"));
  EXPECT_EQ(command.print.options, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Procedure, OptionLines, ::testing::ValuesIn(kOptionLines),
                         [](const auto& info) { return std::string(info.param.name); });

// A default-constructed PrintArguments must leave each of these request fields unset, not set to
// an empty text or "0".
TEST(ProcedureSettings, EmptyAndZeroMeanAsLastUsed) {
  const host::Command command = host::ParseCommandLine(PrintCommandLine(PrintArguments{}, "photo.png"));
  const host::PrintRequest& p = command.print;
  EXPECT_FALSE(p.model || p.channel || p.port || p.output || p.copies || p.scale);
  EXPECT_FALSE(p.fit || p.center || p.replicate || p.landscape);
}

// Numbers arrive as text, so 3 copies are compared with "3".
TEST(ProcedureSettings, EveryValueReachesTheRequest) {
  PrintArguments a;
  a.model = "Vantor Lumo";
  a.channel = "PostScript File";
  a.port = "Binary";
  a.output = "/tmp/out.ps";
  a.copies = 3;
  a.scale = 50;
  a.fit = a.centre = a.replicate = a.landscape = true;
  const host::PrintRequest p = host::ParseCommandLine(PrintCommandLine(a, "photo.png")).print;
  EXPECT_EQ(p.model, "Vantor Lumo");
  EXPECT_EQ(p.channel, "PostScript File");
  EXPECT_EQ(p.port, "Binary");
  EXPECT_EQ(p.output, "/tmp/out.ps");
  EXPECT_EQ(p.copies, "3");
  EXPECT_EQ(p.scale, "50");
  EXPECT_TRUE(p.fit && p.center && p.replicate && p.landscape);
}

// The name starts like the -o option, yet it must stay one whole argument and add nothing to the
// options.
TEST(ProcedureSettings, ADocumentNamedLikeAnOptionIsTheImage) {
  const host::Command command = host::ParseCommandLine(PrintCommandLine(PrintArguments{}, "-o x.png"));
  EXPECT_EQ(command.print.image, "-o x.png");
  EXPECT_TRUE(command.print.options.empty());
}

// Only zero stands for a value not given. Dropping everything below 1 would hide -2 from the
// parser, and no UsageError would be thrown.
TEST(ProcedureSettings, NegativeNumbersAreRefused) {
  PrintArguments copies;
  copies.copies = -2;
  EXPECT_THROW(host::ParseCommandLine(PrintCommandLine(copies, "photo.png")), host::UsageError);
  PrintArguments scale;
  scale.scale = -50;
  EXPECT_THROW(host::ParseCommandLine(PrintCommandLine(scale, "photo.png")), host::UsageError);
}

}  // namespace
}  // namespace vantor::gimp
