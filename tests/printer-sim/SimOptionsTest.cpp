// The simulator's command line: good settings taken, bad ones named in the message.
#include <gtest/gtest.h>

#include "tools/printer-sim/SimOptions.h"

namespace vantor::printersim {
namespace {

// One refused command line. The message is matched on a fragment, so its wording can change as
// long as it still contains that text.
struct BadLine {
  std::vector<std::string> arguments;
  const char* mentions;  // what the message must name
};

class BadCommandLineTest : public testing::TestWithParam<BadLine> {};

// ParseOptions reports trouble through the error text. An accepted line would leave that text
// empty, and find on an empty string returns npos for a non-empty fragment, so this one check
// proves both the refusal and the wording.
TEST_P(BadCommandLineTest, IsRefusedWithAMessageNamingTheProblem) {
  ParsedOptions parsed = ParseOptions(GetParam().arguments);
  EXPECT_NE(parsed.error.find(GetParam().mentions), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadCommandLineTest,
    testing::Values(BadLine{{"--jobs", "/tmp/j", "--address", "192.168.1.20"}, "192.168.1.20"},
                    BadLine{{"--jobs", "/tmp/j", "--address", "localhost"}, "localhost"},
                    BadLine{{"--jobs", "/tmp/j", "--address", "127.0.0.0"}, "127.0.0.0"},
                    BadLine{{"--jobs", "/tmp/j", "--address", "127.0.0.255"}, "127.0.0.255"},
                    BadLine{{"--jobs", "/tmp/j", "--address", "127.0.1.3"}, "127.0.1.3"},
                    BadLine{{"--jobs", "/tmp/j", "--port", "70000"}, "70000"},
                    BadLine{{"--jobs", "/tmp/j", "--drop-after", "-5"}, "-5"},
                    BadLine{{"--jobs", "/tmp/j", "--max-jobs", "two"}, "two"},
                    BadLine{{"--jobs", "/tmp/j", "--frobnicate"}, "--frobnicate"},
                    BadLine{{"--jobs", "/tmp/j", "--status"}, "--status needs a value"},
                    BadLine{{"--jobs", "/tmp/j", "--render=yes"}, "--render"},
                    BadLine{{"--port", "9100"}, "--jobs"}));

TEST(SimOptionsTest, TakesEverySettingInBothSpellings) {
  // Options with values appear both as two arguments and joined with an equals sign, and switches
  // such as --quiet stand alone. The status text holds a blank and a colon and must arrive whole,
  // as one argument.
  ParsedOptions parsed = ParseOptions({"--address", "127.0.0.9", "--port=9200", "--status-port",
                                       "9201", "--jobs", "/tmp/j", "--status", "status: Busy",
                                       "--refuse-seconds", "3", "--refuse-attempts=4",
                                       "--accept-delay", "250", "--error-after", "1000",
                                       "--reply", "oops", "--reply-after", "7", "--drop-after",
                                       "0", "--preamble", "/tmp/pre", "--resolution", "150",
                                       "--max-jobs", "2", "--max-seconds", "60", "--quiet",
                                       "--reply-at-end", "bye", "--hold=300", "--empty-datagrams"});
  // Stops here on a refused line, since the settings compared below mean something only after a
  // successful parse.
  ASSERT_EQ(parsed.error, "");
  const SimConfig& c = parsed.config;
  EXPECT_EQ(c.address, "127.0.0.9");
  EXPECT_EQ(c.jobPort, 9200);
  EXPECT_EQ(c.statusPort, 9201);
  EXPECT_EQ(c.statusText, "status: Busy");
  EXPECT_EQ(c.refuseSeconds, 3);
  EXPECT_EQ(c.refuseAttempts, 4);
  EXPECT_EQ(c.acceptDelayMs, 250);
  EXPECT_EQ(c.errorAfter, 1000);
  EXPECT_EQ(c.reply, "oops");
  EXPECT_EQ(c.replyAfter, 7);
  // Zero is a valid count here, whereas -5 is refused in the table above.
  EXPECT_EQ(c.dropAfter, 0);
  EXPECT_TRUE(c.render);  // a preamble asks for rendering
  EXPECT_EQ(c.resolution, 150);
  EXPECT_EQ(c.maxJobs, 2);
  EXPECT_EQ(c.maxSeconds, 60);
  EXPECT_EQ(c.endReply, "bye");
  EXPECT_EQ(c.holdMs, 300);
  EXPECT_TRUE(c.emptyDatagrams);
  EXPECT_TRUE(c.quiet);
}

TEST(SimOptionsTest, DefaultsAreTheAppSocketPorts) {
  // --jobs is the one setting without which a normal run is refused, so it is given here and
  // everything else is left to its default.
  ParsedOptions parsed = ParseOptions({"--jobs", "/tmp/j"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.config.address, "127.0.0.1");
  EXPECT_EQ(parsed.config.jobPort, 9100);
  EXPECT_EQ(parsed.config.statusPort, 9101);
  EXPECT_FALSE(parsed.config.render);
}

TEST(SimOptionsTest, HelpNeedsNothingElse) {
  // The missing --jobs is not reported when help is asked for.
  ParsedOptions parsed = ParseOptions({"--help"});
  EXPECT_TRUE(parsed.showHelp);
  EXPECT_EQ(parsed.error, "");
  EXPECT_NE(UsageText("vantorprint-printer").find("--drop-after"), std::string::npos);
}

}  // namespace
}  // namespace vantor::printersim
