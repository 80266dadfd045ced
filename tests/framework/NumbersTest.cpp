#include "framework/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace vantor {
namespace {

// The job's "%lg" texts as the C library writes them in the C locale (the test process stays in
// it), over the kinds of value a job carries: lengths, small chromaticities, huge and tiny ones.
TEST(Numbers, GeneralFormatIsPrintfLgOfTheCLocale) {
  for (double v : {0.0, -0.0, 1.0, 2.2, 14.3472, 598.797, -15.78, 0.0001, 0.00001234, 1e-300, 123456.0,
                   1234567.0, 1e21, 72.0 / 7, -1.0 / 3, 0.5949, 5e-324}) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%lg", v);
    EXPECT_EQ(FormatGeneral(v), expected) << v;
  }
}

TEST(Numbers, FixedAndShortestUseAPoint) {
  EXPECT_EQ(FormatFixed(215.9, 2), "215.90");
  EXPECT_EQ(FormatFixed(-0.125, 1), "-0.1");
  EXPECT_EQ(FormatShortest(2.5), "2.5");
  EXPECT_EQ(FormatShortest(100), "100");
}

TEST(Numbers, ParsingTakesAWholeDecimalWithAPointOnly) {
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"8.50", 8.5}, {"+3", 3.0},   {"-0.25", -0.25},        {".5", 0.5},       {"1e3", 1000.0},
      {"8,50", {}},  {"", {}},      {"+", {}},               {"++1", {}},       {" 1", {}},
      {"1 ", {}},    {"inf", {}},   {"nan", {}},             {"1e999", {}},     {"0x10", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDecimalText(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, LeadingDecimalReadsLikeAtofInTheCLocale) {
  EXPECT_EQ(LeadingDecimal("8.5"), 8.5);
  EXPECT_EQ(LeadingDecimal("  11.69in"), 11.69);
  EXPECT_EQ(LeadingDecimal("+2"), 2.0);
  EXPECT_EQ(LeadingDecimal("x"), 0.0);
  EXPECT_EQ(LeadingDecimal(""), 0.0);
}

}  // namespace
}  // namespace vantor
