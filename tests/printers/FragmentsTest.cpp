// Fragment lookup and emission: stored form, marker filling, the appended LF, missing numbers.
#include <gtest/gtest.h>

#include <string>

#include "framework/Resources.h"
#include "printers/Fragments.h"

namespace vantor {
namespace {

TEST(FragmentsTest, LoadsTheStoredFormWithCrLfAndAFinalCr) {
  std::string text;
  ASSERT_TRUE(LoadFragmentText(32001, text));
  EXPECT_EQ(text, ">> setpagedevice\r");
  ASSERT_TRUE(LoadFragmentText(32000, text));
  EXPECT_EQ(text,
            "% Page Device Setup\r\n\r\n<<\r\n% Page size and number of copies:\r\n"
            "   /PageSize [paperWidth paperHeight]\r\n   /NumCopies copyCount\r");
}

TEST(FragmentsTest, LookupNameIgnoresCase) {
  const auto upper = FindRawResource("S32002");
  const auto lower = FindRawResource("s32002");
  ASSERT_TRUE(upper && lower);
  EXPECT_EQ(*upper, *lower);
  EXPECT_EQ(*upper, "ProcessImage\r");
}

TEST(FragmentsTest, MissingFragmentAppendsNothing) {
  std::string text = "unchanged";
  EXPECT_FALSE(LoadFragmentText(12345, text));
  std::string setup = "before\n";
  AppendFragment(setup, 12345, "true");
  AppendFragment(setup, -1);
  EXPECT_EQ(setup, "before\n");
}

struct AppendCase {
  const char* name;
  int id;
  const char* value;
  std::string expected;
};

class AppendFragmentTest : public testing::TestWithParam<AppendCase> {};

TEST_P(AppendFragmentTest, AppendsTextWithOneLf) {
  const AppendCase& c = GetParam();
  std::string setup = "% before\n";
  AppendFragment(setup, c.id, c.value);
  EXPECT_EQ(setup, "% before\n" + c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppendFragmentTest,
    testing::Values(
        AppendCase{"ManualFeedTrue", 21000, "true", "% Manual Feed:\r\n    /ManualFeed true\r\n"},
        AppendCase{"ManualFeedFalse", 21000, "false", "% Manual Feed:\r\n    /ManualFeed false\r\n"},
        // No value: the marker stays for the printer to see, and the fragment is otherwise intact.
        AppendCase{"NullValueKeepsMarker", 21000, nullptr, "% Manual Feed:\r\n    /ManualFeed !1\r\n"},
        // A value for a fragment without a marker changes nothing.
        AppendCase{"ValueWithoutMarker", 32001, "true", ">> setpagedevice\r\n"},
        AppendCase{"NumericValue", 20023, "3", "% Set Orientation\r\n   /Orientation 3\r\n"}),
    [](const testing::TestParamInfo<AppendCase>& info) { return std::string(info.param.name); });

TEST(FragmentsTest, OnlyTheFirstMarkerIsFilled) {
  // A value that itself holds the marker text is inserted once, literally, and not filled again.
  std::string setup;
  AppendFragment(setup, 18060, "!1!1");
  EXPECT_NE(setup.find("/FusingMode !1!1 >>"), std::string::npos);
  EXPECT_EQ(setup.find("!1"), setup.find("/FusingMode ") + 12);
  setup.clear();
  AppendFragment(setup, 20023, "1");
  AppendFragment(setup, 20023, "2");
  EXPECT_EQ(setup, "% Set Orientation\r\n   /Orientation 1\r\n% Set Orientation\r\n   /Orientation 2\r\n");
}

TEST(FragmentsTest, EveryStoredFragmentEndsInCrAndHasNoBareLf) {
  // The loader appends exactly one LF, so a stored text must not end in LF itself.
  for (int id : {17020, 18061, 19100, 20026, 20035, 20036, 20037, 21019, 32000, 77802, 88800, 99999}) {
    std::string text;
    ASSERT_TRUE(LoadFragmentText(id, text)) << id;
    ASSERT_FALSE(text.empty()) << id;
    EXPECT_EQ(text.back(), '\r') << id;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') {
        EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << id << " at " << i;
      }
  }
}

}  // namespace
}  // namespace vantor
