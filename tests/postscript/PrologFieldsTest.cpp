/*
 * Checks the texts that fill the prolog's one-letter fields. Most tests start from
 * Portrait720x360, change a few inputs, and read the table that Fill gets from FillPrologFields
 * with a fixed clock, so dates and times are the same on every run. Others call the escaping and
 * time formatting functions directly, or pass a hook that edits the table before it is returned.
 * The clock test at the end works through an environment variable, which it sets and clears around
 * each reading.
 */
#include "postscript/PrologFields.h"

#include <gtest/gtest.h>

#include "postscript/ImageModes.h"
#include "postscript/PrologText.h"

namespace vantor {
namespace {

// std::tm counts years from 1900 and months from 0. The fields not set here, such as the weekday,
// stay zero.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

PrologInputs Portrait720x360() {
  PrologInputs in;
  in.documentName = "C:\\Images\\Sunset (final).psd";
  in.imageMode = imagemode::kRgb;
  in.imageWidth = 720;
  in.imageHeight = 360;
  // The first pair is the vertical extent and the second the horizontal one, measured from the
  // imageable area's corner, which is why both start below zero. They span 792 x 612 points.
  in.paperBox = {-15.78, 776.22, -10.32, 601.68};
  in.imageableExtent = {0, 760, 0, 590};
  in.outputWidth = 720;
  in.outputHeight = 360;
  return in;
}

PrologFieldTable Fill(const PrologInputs& in, std::tm when = At(2005, 7, 4, 0, 5, 9)) {
  return FillPrologFields(in, [when] { return when; });
}

TEST(PrologFieldsTest, ImageBoxPaperAndImageableArea) {
  const PrologFieldTable t = Fill(Portrait720x360());
  // The image is centred on the paper and may hang over its edges: (612 - 720) / 2 = -54 and (792
  // - 360) / 2 = 216 give the lower left corner, and adding 720 x 360 gives the upper right.
  EXPECT_EQ(t['C'], "-54");
  EXPECT_EQ(t['D'], "216");
  EXPECT_EQ(t['E'], "666");
  EXPECT_EQ(t['F'], "576");
  EXPECT_EQ(t['L'], "612");
  EXPECT_EQ(t['M'], "792");
  // The imageable area is moved to the paper's lower left corner and turned y up: left is 0 +
  // 10.32, bottom 776.22 - 760 = 16.22, right 590 + 10.32, top 776.22 - 0.
  EXPECT_EQ(t['p'], "10.32");
  EXPECT_EQ(t['q'], "16.22");
  EXPECT_EQ(t['r'], "600.32");
  EXPECT_EQ(t['s'], "776.22");
}

TEST(PrologFieldsTest, LandscapeGivesThePortraitPaperSize) {
  PrologInputs in = Portrait720x360();
  in.landscape = true;
  in.paperBox = {-10.32, 601.68, -15.78, 776.22};  // the model's rotated box
  const PrologFieldTable t = Fill(in);
  EXPECT_EQ(t['L'], "612");
  EXPECT_EQ(t['M'], "792");
  EXPECT_EQ(t['Z'], "true");
}

TEST(PrologFieldsTest, ScaleAndResolutionSetThePrintedSize) {
  PrologInputs in = Portrait720x360();
  // 720 pixels at 144 per inch are 360 points, halved by the scale to 180; the height comes to 90
  // likewise. Centred on 612 x 792, the left edge is (612 - 180) / 2 = 216 and the bottom (792 -
  // 90) / 2 = 351.
  in.imageHRes = in.imageVRes = 144;
  in.scale = 0.5;
  in.paperBox = {0, 792, 0, 612};
  const PrologFieldTable t = Fill(in);  // 180 x 90 points
  EXPECT_EQ(t['C'], "216");
  EXPECT_EQ(t['E'], "396");
  EXPECT_EQ(t['D'], "351");
  EXPECT_EQ(t['F'], "441");
}

TEST(PrologFieldsTest, DocumentNameAndLabelTexts) {
  PrologInputs in = Portrait720x360();
  PrologFieldTable t = Fill(in);
  EXPECT_EQ(t['A'], "Sunset (final).psd");
  EXPECT_EQ(t['x'], "Sunset \\(final\\).psd");
  EXPECT_EQ(t['B'], "07/04/05");
  EXPECT_EQ(t['y'], "07/04/05");
  EXPECT_EQ(t['J'], "0:05:09am");
  EXPECT_EQ(t['z'], "0:05:09am");
  EXPECT_EQ(t['K'], "VantorPrint v1.2");
  in.documentName = "plain name";
  EXPECT_EQ(Fill(in)['A'], "plain name");
  // Only what follows the last backslash is kept, so a name ending in one leaves an empty title.
  in.documentName = "dir\\";
  EXPECT_EQ(Fill(in)['A'], "");
}

// Outside text in a header comment: a line break, CR, form feed or end-of-job byte would end the
// comment and have the printer run the rest; the label string keeps the exact name, escaped.
TEST(PrologFieldsTest, CommentLinesCarryNoControlBytes) {
  // The title gets one '?' for each control byte, so its length does not change, and bytes above
  // 0x7F pass through. The label writes both kinds as octal escapes, except 0x7F, which stays as
  // it is.
  struct Case {
    std::string name, title, label;
  } cases[] = {
      {"a\nb", "a?b", "a\\012b"},
      {"x\r\nshowpage\x04.tif", "x??showpage?.tif", "x\\015\\012showpage\\004.tif"},
      {"tab\tdel\x7F", "tab?del?", "tab\\011del\x7F"},
      {"Caf\xE9 (1).psd", "Caf\xE9 (1).psd", "Caf\\351 \\(1\\).psd"},
  };
  for (const Case& c : cases) {
    PrologInputs in = Portrait720x360();
    in.documentName = c.name;
    const PrologFieldTable t = Fill(in);
    EXPECT_EQ(t['A'], c.title) << c.name;
    EXPECT_EQ(t['x'], c.label) << c.name;
  }
  // Entries a model sets go through the same cleaning.
  const PrologFieldTable t = FillPrologFields(Portrait720x360(), [] { return At(2001, 1, 1, 0, 0, 0); },
                                              [](PrologFieldTable& table) {
                                                // The '?' marks in the results show that cleaning
                                                // comes after the hook, not before it.
                                                table['Y'] = "me\r\n%%EOF";
                                                table['K'] = "v\x04";
                                              });
  EXPECT_EQ(t['Y'], "me??%%EOF");
  EXPECT_EQ(t['K'], "v?");
}

struct EscapeCase {
  std::string in, out;
};

TEST(PrologFieldsTest, EscapesForPostScriptStrings) {
  // Octal escapes have three digits, so a digit that follows in the text cannot be read as part of
  // the code.
  const EscapeCase cases[] = {
      {"Caf\xE9", "Caf\\351"},      {"a\\b", "a\\\\b"},     {"(x)", "\\(x\\)"},
      {"tab\tnl\n", "tab\\011nl\\012"}, {"del\x7F", "del\x7F"}, {"\xFF\x80", "\\377\\200"},
      {"", ""},
  };
  for (const EscapeCase& c : cases) EXPECT_EQ(EscapePostScriptString(c.in), c.out) << c.in;
}

struct TimeCase {
  int hour, minute, second;
  const char* text;
};

TEST(PrologFieldsTest, TimeOfDayInTwelveHours) {
  // Midnight keeps hour 0 while noon stays 12, and hours from 13 on lose 12. The hour has no
  // leading zero; minutes and seconds do.
  const TimeCase cases[] = {
      {0, 5, 9, "0:05:09am"}, {11, 59, 59, "11:59:59am"}, {12, 0, 0, "12:00:00pm"},
      {13, 30, 0, "1:30:00pm"}, {23, 0, 1, "11:00:01pm"},
  };
  for (const TimeCase& c : cases)
    EXPECT_EQ(FormatCreationTime(At(2020, 1, 1, c.hour, c.minute, c.second)), c.text);
  EXPECT_EQ(FormatCreationDate(At(2005, 12, 31, 0, 0, 0)), "12/31/05");
  EXPECT_EQ(FormatCreationDate(At(1999, 1, 2, 0, 0, 0)), "01/02/99");
  // Only the last two digits of the year are written, so 2100 gives 00.
  EXPECT_EQ(FormatCreationDate(At(2100, 3, 4, 0, 0, 0)), "03/04/00");
}

TEST(PrologFieldsTest, ImageModeForTheProlog) {
  // The sample depth does not show in the number: 16-bit gray and RGB share the values of their
  // 8-bit forms, and a bitmap counts as gray.
  const std::pair<int16_t, const char*> cases[] = {
      {imagemode::kBitmap, "1"}, {imagemode::kGrayscale, "1"}, {imagemode::kIndexed, "2"}, {imagemode::kRgb, "3"},
      {imagemode::kCmyk, "4"},   {imagemode::kLab, "9"},       {imagemode::kGray16, "1"},  {imagemode::kRgb48, "3"},
  };
  PrologInputs in = Portrait720x360();
  for (const auto& [mode, text] : cases) {
    in.imageMode = mode;
    EXPECT_EQ(Fill(in)['G'], text) << "mode " << mode;
  }
}

TEST(PrologFieldsTest, CountsFlagsAndSeparation) {
  PrologInputs in = Portrait720x360();
  in.copies = 3;
  in.outputWidth = 360;
  in.outputHeight = 180;
  in.asciiData = true;
  in.compressImageData = true;
  in.centerImages = true;
  in.calibratedRgb = true;
  in.rows = 2;
  in.columns = 4;
  in.separation = 12.7;
  in.metric = true;
  PrologFieldTable t = Fill(in);
  EXPECT_EQ(t['O'], "3");
  EXPECT_EQ(t['H'], "360");
  EXPECT_EQ(t['I'], "180");
  EXPECT_EQ(t['W'], "8");
  EXPECT_EQ(t['Q'], "true");
  EXPECT_EQ(t['k'], "true");
  EXPECT_EQ(t['P'], "true");
  EXPECT_EQ(t['N'], "false");
  EXPECT_EQ(t['R'], "true");
  EXPECT_EQ(t['T'], "2");
  EXPECT_EQ(t['U'], "4");
  // A metric separation is in millimetres and is turned into inches, 12.7 / 25.4 = 0.5; otherwise
  // the value is written as given.
  EXPECT_EQ(t['V'], "0.5");
  in.metric = false;
  in.separation = 0.25;
  EXPECT_EQ(Fill(in)['V'], "0.25");
  // Codes no one fills stay empty.
  for (char code : {'S', 'X', 'Y', '[', '\\', ']', '^', '_', '`', 'l', 'o'}) EXPECT_EQ(t[code], "") << code;
}

TEST(PrologFieldsTest, MonitorValuesAsReals) {
  PrologInputs in = Portrait720x360();
  // These are 16.16 fixed point: 0x0001CCCC / 65536 = 1.79999 is written as 1.8, 0xA3D7 / 65536 as
  // 0.64, and 0x8000 is exactly 0.5. The short form hides the small conversion error.
  in.monitor = {0x0001CCCC, 0x0000A3D7, 0, 0, 0, 0, 0, 0, 0, 0x00008000};
  PrologFieldTable t = Fill(in);
  EXPECT_EQ(t['a'], "1.8");
  EXPECT_EQ(t['b'], "0.64");
  EXPECT_EQ(t['c'], "0");
  EXPECT_EQ(t['j'], "0.5");
  in.monitor = {};
  t = Fill(in);
  for (char code = 'a'; code <= 'j'; ++code) EXPECT_EQ(t[code], "0") << code;
}

// The model's hook runs last: it sees every entry and its changes stand.
TEST(PrologFieldsTest, ModelHookRunsLast) {
  PrologInputs in = Portrait720x360();
  std::string seenWidth;
  const PrologFieldTable t = FillPrologFields(
      in, [] { return At(2001, 1, 1, 0, 0, 0); },
      [&](PrologFieldTable& table) {
        seenWidth = table['H'];
        table['N'] = "true";
        table['a'] = "2.2";
      });
  EXPECT_EQ(seenWidth, "720");
  EXPECT_EQ(t['N'], "true");
  EXPECT_EQ(t['a'], "2.2");
}

TEST(PrologFieldsTest, TableRefusesCodesOutsideIt) {
  PrologFieldTable t;
  // '@' and '{' are the characters just before 'A' and just after 'z', the two ends of the table.
  EXPECT_THROW(t['@'], std::out_of_range);
  EXPECT_THROW(t['{'], std::out_of_range);
  EXPECT_NO_THROW(t['z']);
}

}  // namespace
}  // namespace vantor

namespace vantor {
namespace {

// A fixed epoch gives that moment in UTC; anything that is not a plain count of seconds is
// ignored and the clock reads the present.
TEST(PrologClockTest, SourceDateEpochFixesTheDate) {
  struct Case {
    const char* value;
    bool fixed;
  };
  const Case cases[] = {{"1766083200", true}, {"0", true}, {"12abc", false}, {"-5", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ::setenv("SOURCE_DATE_EPOCH", c.value, 1);
    // The variable is read during this call, so it can be cleared straight afterwards and does not
    // leak into other tests.
    const std::tm t = LocalTimeNow();
    ::unsetenv("SOURCE_DATE_EPOCH");
    if (!c.fixed) {
      // A refused value leaves the real clock, whose time cannot be known here; a lower limit on
      // the year is enough to tell it from the epoch.
      EXPECT_GE(t.tm_year, 2024 - 1900);
      continue;
    }
    const std::time_t seconds = std::atoll(c.value);
    // gmtime returns a pointer to shared storage, so the result is copied at once.
    const std::tm expected = *std::gmtime(&seconds);
    EXPECT_EQ(FormatCreationDate(t), FormatCreationDate(expected));
    EXPECT_EQ(FormatCreationTime(t), FormatCreationTime(expected));
  }
}

}  // namespace
}  // namespace vantor
