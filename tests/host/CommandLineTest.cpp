// Command lines become the automation script the plug-in's dialog runs, and bad command lines
// are refused as usage errors with a message that names the problem.
#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/DialogScript.h"

namespace vantor::host {
namespace {

// The check boxes every print script sets, in order, when no flag turns them on.
const std::string kChecksOff = "check 1047 0\ncheck 1022 0\ncheck 1023 0\ncheck 1024 0\n";

// One command line and the exact script text it must turn into.
struct ScriptCase {
  const char* name;
  // The arguments start after the program name, so the first element is a command, or an option
  // placed before it as in the PluginBeforeCommand row.
  std::vector<std::string> args;
  // This is the whole script, with a line feed after every line. It is compared for equality, so a
  // missing, extra or reordered line fails the case.
  std::string script;
};

// The rows pin the order of the script as well as its lines. Channel, port and model come out as
// 1001, 1002, 1003 however they were given, while -o options keep the order of the command line.
// "--output" selects the PostScript File channel only when no -c names another. "150%" is typed as
// "150", and "210 x 297" is split into 210 and 297 without the blanks. The table builds its
// strings from kChecksOff when the program starts, so that constant has to stay defined above it
// in this file.
const ScriptCase kScriptCases[] = {
    {"Plain", {"print", "a.tif"}, kChecksOff + "press 1\n"},
    {"ChannelPortModelInDialogOrder",
     {"print", "-m", "Vantor Lumo", "a.tif", "--port=ASCII", "-c", "PostScript File"},
     "select 1001 \"PostScript File\"\nselect 1002 \"ASCII\"\nselect 1003 \"Vantor Lumo\"\n" + kChecksOff + "press 1\n"},
    {"OptionsInGivenOrder",
     {"print", "a.tif", "-o", "Media Size=A4", "--option=Compress Image Data=off", "-oQuality=Fine"},
     "option \"Media Size\" \"A4\"\noption \"Compress Image Data\" \"off\"\noption \"Quality\" \"Fine\"\n" + kChecksOff + "press 1\n"},
    {"OptionValueMayHoldEquals", {"print", "a.tif", "-o", "Label=a=b"}, "option \"Label\" \"a=b\"\n" + kChecksOff + "press 1\n"},
    {"NumbersScaleBeforeFit",
     {"print", "a.tif", "--fit", "--scale", "150%", "-n", "3", "--separation", "0.25"},
     // Fit goes off before the scale is typed, so a fit left on by the last run never blocks it.
     "text 1000 \"3\"\ncheck 1047 0\ncheck 1022 0\ntext 1025 \"150\"\ncheck 1022 1\ncheck 1023 0\ncheck 1024 0\n"
     "text 1027 \"0.25\"\npress 1\n"},
    {"HashInValuesIsQuoted",
     {"print", "a.tif", "-o", "Media Size=#10 Envelope", "--output", "a #b \"c\".ps"},
     "select 1001 \"PostScript File\"\noption \"Media Size\" \"#10 Envelope\"\n" + kChecksOff +
         "save-as \"a #b \\\"c\\\".ps\"\npress 1\n"},
    {"CustomSizeChoosesTheCustomMedium",
     {"print", "a.tif", "--custom-size", "8x10.5"},
     "option \"Media Size\" \"Custom\"\ntext 1055 \"8\"\ntext 1056 \"10.5\"\n" + kChecksOff + "press 1\n"},
    {"CustomSizeKeepsAGivenMedium",
     {"print", "a.tif", "--custom-size=210 x 297", "-o", "media size=Custom"},
     "option \"media size\" \"Custom\"\ntext 1055 \"210\"\ntext 1056 \"297\"\n" + kChecksOff + "press 1\n"},
    {"Flags",
     {"print", "--landscape", "--center", "--replicate", "a.tif"},
     "check 1047 1\ncheck 1022 0\ncheck 1023 1\ncheck 1024 1\npress 1\n"},
    {"OutputAnswersAndPreview",
     {"print", "a.tif", "--output", "/tmp/out file.ps", "--yes", "--preview-png", "p.png"},
     "select 1001 \"PostScript File\"\n" + kChecksOff +
         "check 1026 1\nsave-as \"/tmp/out file.ps\"\nanswer yes\nanswer yes\nanswer yes\nanswer yes\npress 1\n"},
    {"OutputKeepsAGivenChannel",
     {"print", "a.tif", "-c", "Printer Driver", "--output", "x.ps"},
     "select 1001 \"Printer Driver\"\n" + kChecksOff + "save-as \"x.ps\"\npress 1\n"},
    {"ConnectTimeoutComesFirst", {"print", "a.tif", "-c", "TCP/IP", "--connect-timeout", "5"},
     "connect-timeout 5\nselect 1001 \"TCP/IP\"\n" + kChecksOff + "press 1\n"},
    {"No", {"print", "a.tif", "--no"}, kChecksOff + "answer no\nanswer no\nanswer no\nanswer no\npress 1\n"},
    {"DashDashEndsOptions", {"print", "--", "-odd.tif"}, kChecksOff + "press 1\n"},
    {"PluginBeforeCommand", {"--plugin", "/x/lib.so", "print", "a.tif"}, kChecksOff + "press 1\n"},
    {"ListModels", {"list", "models"}, "dump\n"},
    {"ListChannels", {"list", "channels"}, "dump\n"},
    {"ListOptions", {"list", "options", "Vantor Iver"}, "select 1003 \"Vantor Iver\"\ndump\n"},
    {"ListPorts", {"list", "ports", "Local Port"}, "select 1001 \"Local Port\"\ndump\n"},
};

// Picks the script writer by the kind of command. A print command hands over only its print part,
// while the list writer gets the whole command because it also needs the kind and the name.
std::string ScriptFor(const Command& command) {
  switch (command.kind) {
    case CommandKind::Print: return PrintScript(command.print);
    // Every kind other than Print lands here, so a row in kScriptCases has to be a print or a list
    // command.
    default: return ListScript(command);
  }
}

// googletest finds this overload through the type's namespace and uses it to show the parameter.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

class ScriptTest : public ::testing::TestWithParam<ScriptCase> {};

// A command line that is refused throws out of ParseCommandLine, which googletest reports as a
// failure of that row. For "list ports" with "Local Port", the parsed command goes to ListScript
// and must give the 1001 selection followed by "dump".
TEST_P(ScriptTest, CommandLineBecomesScript) {
  const ScriptCase& c = GetParam();
  EXPECT_EQ(ScriptFor(ParseCommandLine(c.args)), c.script);
}

// The row's name becomes the last part of the test's name, as in
// CommandLines/ScriptTest.CommandLineBecomesScript/Plain. Names must therefore be unique within
// the table and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CommandLines, ScriptTest, ::testing::ValuesIn(kScriptCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The printers commands hand the plug-in the name, the address and the answer as they were given.
struct PrintersCase {
  const char* name;
  std::vector<std::string> args;
  CommandKind kind;
  const char* printer;
  // Empty for the commands that take no address, which checks that the parser leaves the field
  // empty.
  const char* address;
  // Three states: no value when the command line gives no answer, false after "--no", and true for
  // a yes.
  std::optional<bool> answer;
};

// The row " Lab #2 " checks that neither the outer blanks nor the hash sign is stripped or treated
// as special on the way through the parser.
const PrintersCase kPrintersCases[] = {
    {"List", {"printers", "list"}, CommandKind::PrintersList, "", "", std::nullopt},
    {"Add", {"printers", "add", "Office", "10.0.0.7"}, CommandKind::PrintersAdd, "Office", "10.0.0.7", std::nullopt},
    {"AddNo", {"printers", "add", "Office", "nowhere", "--no"}, CommandKind::PrintersAdd, "Office", "nowhere", false},
    {"AddKeepsBlanksAndHash", {"printers", "add", " Lab #2 ", "h"}, CommandKind::PrintersAdd, " Lab #2 ", "h",
     std::nullopt},
    {"Remove", {"printers", "remove", "Office"}, CommandKind::PrintersRemove, "Office", "", std::nullopt},
};

class PrintersTest : public ::testing::TestWithParam<PrintersCase> {};

TEST_P(PrintersTest, CommandLineKeepsTheTexts) {
  const PrintersCase& c = GetParam();
  const Command command = ParseCommandLine(c.args);
  EXPECT_EQ(command.kind, c.kind);
  EXPECT_EQ(command.name, c.printer);
  EXPECT_EQ(command.address, c.address);
  // Both sides are optionals, and an empty one equals only another empty one. An answer of no
  // can't pass for a missing answer, or the other way round.
  EXPECT_EQ(command.answerYes, c.answer);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, PrintersTest, ::testing::ValuesIn(kPrintersCases),
                         [](const auto& info) { return std::string(info.param.name); });

// These values don't show up in the expected scripts above, so they are checked on the parsed
// command itself. The script for a preview, for example, only ticks box 1026 and leaves out the
// path of the PNG. "--plugin" is given here after the command and in its "=" form, while a row
// above puts it first with a separate value.
TEST(CommandLine, KeepsWhatTheHostItselfUses) {
  const Command print = ParseCommandLine({"print", "dir/a.png", "--dialog", "--plugin=/p/lib.so", "--preview-png", "v.png"});
  EXPECT_EQ(print.kind, CommandKind::Print);
  EXPECT_EQ(print.print.image, "dir/a.png");
  EXPECT_TRUE(print.print.dialog);
  EXPECT_EQ(print.pluginPath, "/p/lib.so");
  EXPECT_EQ(print.print.previewPng, "v.png");

  EXPECT_EQ(ParseCommandLine({"about"}).kind, CommandKind::About);
  EXPECT_EQ(ParseCommandLine({"--help"}).kind, CommandKind::Help);
  // The model is optional for "list profiles": when given it is kept in the name, otherwise the
  // name stays empty. "list options" differs, since the usage table below expects it to be refused
  // without a model.
  const Command profiles = ParseCommandLine({"list", "profiles", "Vantor Lumo"});
  EXPECT_EQ(profiles.kind, CommandKind::ListProfiles);
  EXPECT_EQ(profiles.name, "Vantor Lumo");
  EXPECT_TRUE(ParseCommandLine({"list", "profiles"}).name.empty());
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  // Only a part of the message, so a row can stop before details it doesn't want to fix.
  const char* message;
};

// Some rows sit at the edge of what a looser parser would take. "-3" after "--copies" is read as
// its value and refused as a number, not as an unknown option. "inf" is a number to the C
// library's strtod but not a separation. "0x11" is a width of 0 and a height of 11, so it fails
// because a side must be above zero. A line break in a value is refused because the script has one
// command per line, and "Lumo\npress 1" would otherwise add a "press 1" of its own.
const UsageCase kUsageCases[] = {
    {"Nothing", {}, "no command given"},
    {"UnknownCommand", {"scan", "a.tif"}, "unknown command 'scan'"},
    {"UnknownOption", {"print", "a.tif", "--colour"}, "unknown option --colour for print"},
    {"UnknownGlobalOption", {"--verbose", "about"}, "unknown option --verbose"},
    {"PrintOptionOnList", {"list", "models", "--fit"}, "unknown option --fit"},
    {"MissingImage", {"print", "--fit"}, "print IMAGE: missing argument"},
    {"TwoImages", {"print", "a.tif", "b.tif"}, "unexpected argument 'b.tif'"},
    {"MissingValue", {"print", "a.tif", "-m"}, "-m needs a value"},
    {"MissingPluginValue", {"about", "--plugin"}, "--plugin needs a value"},
    {"CopiesNotANumber", {"print", "a.tif", "-n", "two"}, "-n needs a whole number, not 'two'"},
    {"CopiesNegative", {"print", "a.tif", "--copies", "-3"}, "--copies needs a whole number, not '-3'"},
    {"ScaleFraction", {"print", "a.tif", "--scale", "12.5"}, "--scale needs a whole number"},
    {"ConnectTimeoutNotSeconds", {"print", "a.tif", "--connect-timeout", "1m"},
     "--connect-timeout needs a whole number, not '1m'"},
    {"SeparationNegative", {"print", "a.tif", "--separation=-1"}, "--separation needs a number of 0 or more"},
    {"SeparationWord", {"print", "a.tif", "--separation", "inf"}, "--separation needs a number of 0 or more"},
    {"SeparationTrailing", {"print", "a.tif", "--separation", "1in"}, "--separation needs a number of 0 or more"},
    {"OptionWithoutEquals", {"print", "a.tif", "-o", "Media Size"}, "needs LABEL=VALUE"},
    {"OptionWithoutLabel", {"print", "a.tif", "-o", "=A4"}, "needs LABEL=VALUE"},
    {"FlagWithValue", {"print", "a.tif", "--fit=yes"}, "--fit takes no value"},
    {"LineBreakInValue", {"print", "a.tif", "-m", "Lumo\npress 1"}, "must not contain a line break"},
    {"CustomSizeOneNumber", {"print", "a.tif", "--custom-size", "8"}, "--custom-size needs WIDTHxHEIGHT"},
    {"CustomSizeNotPositive", {"print", "a.tif", "--custom-size", "0x11"}, "--custom-size needs WIDTHxHEIGHT"},
    {"CustomSizeWord", {"print", "a.tif", "--custom-size", "letter"}, "--custom-size needs WIDTHxHEIGHT"},
    {"HelpTwoModels", {"help", "a", "b"}, "unexpected argument 'b'"},
    {"ListWhat", {"list"}, "list: say what to list"},
    {"ListUnknown", {"list", "fonts"}, "list: unknown list 'fonts'"},
    {"ListOptionsWithoutModel", {"list", "options"}, "list options MODEL: missing argument"},
    {"ListModelsExtra", {"list", "models", "x"}, "unexpected argument 'x'"},
    {"PrintersAddWithoutAddress", {"printers", "add", "Office"}, "printers add NAME ADDRESS: missing argument"},
    {"PrintersUnknown", {"printers", "rename", "a", "b"}, "printers: unknown action 'rename'"},
    {"AboutExtra", {"about", "now"}, "unexpected argument 'now'"},
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

// The exception is caught by hand instead of with EXPECT_THROW because its text has to be looked
// at too. An exception of another type isn't caught here and fails the test through googletest.
TEST_P(UsageTest, IsRefusedWithMessage) {
  const UsageCase& c = GetParam();
  try {
    ParseCommandLine(c.args);
    // Reached only when the parser accepts the line. FAIL also returns from the test, so the
    // message check below is not run.
    FAIL() << "accepted";
  } catch (const UsageError& e) {
    // The full message is printed on a mismatch, which shows what the user would have been told in
    // place of the expected part.
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

// The prefix CommandLines is used by the other two suites as well. The full test names still
// differ because the fixture's name is part of them.
INSTANTIATE_TEST_SUITE_P(CommandLines, UsageTest, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::host
