/*
 * Checks the stored PostScript prolog template and the substitution that turns it into job text.
 * Template fetches the resource and Lines splits it, so the first tests can hold its form and its
 * fixed lines to the letter. The substitution cases then run short templates through
 * SubstitutePrologTemplate with the few entries from Fields. BuildProlog is tried on the real
 * template, and the palette blocks are checked in their binary and hexadecimal forms.
 */
#include "postscript/PrologTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Resources.h"

namespace vantor {
namespace {

// A resource that is not found gives an empty string, which the form test catches before it looks
// at any line.
std::string Template() {
  const auto stored = FindRawResource("PSPROLOG");
  return stored ? std::string(*stored) : std::string();
}

// Empty pieces are kept, and so is the text after the last separator, even if empty. Splitting at
// " \n" also takes off the space that ends each line: "a \nb" gives "a" and "b".
std::vector<std::string> Lines(const std::string& text, const std::string& separator) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The stored template: 7-bit text, LF line ends, tab indentation, every line but the last
// ending with one space, the last line "ReadLUT ^~".
TEST(PrologTemplateTest, StoredTextHasTheTemplateForm) {
  const std::string text = Template();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const auto lines = Lines(text, "\n");
  EXPECT_EQ(lines.back(), "ReadLUT ^~");
  // The last line is left out, as it ends in a field code and not in a space.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    ASSERT_FALSE(line.empty()) << "line " << i + 1;
    EXPECT_EQ(line.back(), ' ') << "line " << i + 1;
    // A blank line is a single space, so the test for a second trailing space needs at least two
    // characters.
    EXPECT_TRUE(line.size() < 2 || line[line.size() - 2] != ' ') << "line " << i + 1 << " has two trailing spaces";
    if (line != " ") {
      const std::string indent = line.substr(0, line.find_first_not_of("\t "));
      EXPECT_EQ(indent.find(' '), std::string::npos) << "line " << i + 1 << " is indented with spaces";
    }
    for (char c : line) EXPECT_TRUE(c == '\t' || (c >= 32 && c < 127)) << "line " << i + 1;
  }
}

// Lines the printers and other programs rely on, in this order, exactly.
TEST(PrologTemplateTest, HasTheFixedLinesInOrder) {
  const auto lines = Lines(Template(), " \n");
  const std::vector<std::string> expected = {
      "%!PS-Adobe-3.0", "%%Title: ^A", "%%For: ^Y", "%%LanguageLevel: 2",
      "%%Creator: Ostrel VantorPrint v. ^K PhotoShop plug-in", "%%CreationDate: ^B, ^J",
      "%%BoundingBox: ^t ^u ^v ^w", "%%Pages: ^O", "%%EndComments", "", "%%BeginProlog", "", "userdict",
      "/OstLabelDict <<", "\t/File (^x)", "\t/Date (^y, ^z)", ">> put", "1 dict begin", "\t[ 0 1 ]", "\t[ 0 255 ]",
      "\t[ 0 1 0 1 0 1 ]", "\t[ 1 0 1 0 1 0 1 0 ]", "\t[ 0 100 -128 127 -128 127 ]",
      "\t[ /Indexed /DeviceRGB 255 LUTString ]", "%%EndProlog", "%%BeginSetup", "", "^G SetImageMode",
      "^C ^D SetPosition", "^E ^F SetSize", "^H ^I SetRes", "^p ^q ^r ^s SetImageableArea", "^L ^M SetPaper",
      "^Q SetASCII85", "^k SetCompressData", "^Z SetLandscape", "^P SetCenterImages", "^T ^U SetNumImages",
      "^V SetSeparation", "^O SetCopies", "^W SetBitsPerComponent", "ReadLUT ^~"};
  // The position only moves forward and steps past each match, so one line cannot serve two
  // entries and the order is enforced. Other lines may stand between the matches.
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    ASSERT_LT(at, lines.size()) << "missing or out of order: \"" << want << "\"";
    ++at;
  }
  // The header and the setup section are exactly these lines, with nothing between them.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 12),
            std::vector<std::string>(expected.begin(), expected.begin() + 12));
  // The last 18 entries run from "%%EndProlog" to "ReadLUT ^~". Adding or removing a setup line
  // means changing this count along with the list, just as the 12 above goes with the header.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 18, lines.end()),
            std::vector<std::string>(expected.end() - 18, expected.end()));
}

PrologFieldTable Fields() {
  PrologFieldTable t;
  t['O'] = "3";
  t['A'] = "Sunset.psd";
  t['G'] = "3";
  return t;
}

struct SubstitutionCase {
  const char* name;
  std::string templ;
  bool palette;
  std::string out;
};

// The three formulas give different values in every entry, so swapped channels show up wherever
// they occur. Entry 7, for example, is 7, 248, 82.
const std::string kPalette = [] {
  uint8_t r[256], g[256], b[256];
  for (int i = 0; i < 256; ++i) {
    r[i] = static_cast<uint8_t>(i);
    g[i] = static_cast<uint8_t>(255 - i);
    b[i] = static_cast<uint8_t>(i ^ 0x55);
  }
  return BuildPaletteBlock(r, g, b);
}();

const std::vector<SubstitutionCase>& SubstitutionCases() {
  // "^~" marks the place of the palette, and a template without one writes nothing there. An
  // unfilled code or one outside the table vanishes with its caret. The cases with a NUL give the
  // length explicitly, since a string built from the bare literal would end at that NUL and the
  // text behind it would never be tested.
  static const std::vector<SubstitutionCase> cases = {
      {"CountInPages", "%%Pages: ^O \n", false, "%%Pages: 3 \r\n"},
      {"EmptyFieldLeavesTheSpace", "%%For: ^Y \n", false, "%%For:  \r\n"},
      {"NoPaletteForOtherImages", "ReadLUT ^~", false, "ReadLUT "},
      {"PaletteAfterReadLUT", "ReadLUT ^~", true, "ReadLUT " + kPalette},
      {"UnusedCodesWriteNothing", "a^[b^_c^`d", false, "abcd"},
      {"CodesOutsideTheTableWriteNothing", "a^!b^{c^@d", false, "abcd"},
      {"StopsAtNul", std::string("x^A\0^O", 6), false, "xSunset.psd"},
      {"CaretAtTheEnd", "end^", false, "end"},
      {"CaretBeforeNul", std::string("end^\0^O", 7), false, "end"},
      {"LoneCrStays", "a\rb\n", false, "a\rb\r\n"},
  };
  return cases;
}

class SubstitutionTest : public ::testing::TestWithParam<SubstitutionCase> {};

TEST_P(SubstitutionTest, WritesTheJobText) {
  const SubstitutionCase& c = GetParam();
  EXPECT_EQ(SubstitutePrologTemplate(c.templ, Fields(), c.palette ? &kPalette : nullptr), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubstitutionTest, ::testing::ValuesIn(SubstitutionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaletteBlockTest, RedGreenBlueByEntryThenCr) {
  ASSERT_EQ(kPalette.size(), kPaletteBlockSize);
  // Entry 7 starts at byte 21. The cast matters where char is signed: 248 would otherwise read as
  // a negative number.
  EXPECT_EQ(static_cast<uint8_t>(kPalette[3 * 7 + 0]), 7);
  EXPECT_EQ(static_cast<uint8_t>(kPalette[3 * 7 + 1]), 248);
  EXPECT_EQ(static_cast<uint8_t>(kPalette[3 * 7 + 2]), 7 ^ 0x55);
  EXPECT_EQ(kPalette.back(), '\r');
}

// The whole prolog: every LF of the template becomes CR LF, no caret is left, and a prolog with
// very long field texts is written in full (it is never cut at a fixed buffer size).
TEST(PrologTemplateTest, BuildsTheWholePrologWithoutLimit) {
  PrologFieldTable t = Fields();
  t['A'] = std::string(40000, 'n');
  const std::string prolog = BuildProlog(t, &kPalette);
  const std::string templ = Template();
  size_t lfs = 0;
  // Each LF gains a CR, so the finished text grows by this count.
  for (char c : templ) lfs += c == '\n';
  // The palette is binary and holds the byte values of '^' and LF among its entries, so it is cut
  // off before the text is searched.
  EXPECT_EQ(prolog.substr(0, prolog.size() - kPalette.size()).find('^'), std::string::npos);
  EXPECT_NE(prolog.find("%%Title: " + t['A'] + " \r\n"), std::string::npos);
  // The 8 is the length of "ReadLUT ", so this also shows that the palette comes last with nothing
  // after it.
  EXPECT_EQ(prolog.substr(prolog.size() - kPalette.size() - 8), "ReadLUT " + kPalette);
  for (size_t i = 0; i < prolog.size() - kPalette.size(); ++i)
    if (prolog[i] == '\n') {
      ASSERT_EQ(prolog[i - 1], '\r') << "at " << i;
    }
  EXPECT_GT(prolog.size(), 40000u + templ.size() + lfs);
}

TEST(PaletteBlockTest, HexadecimalBlockIsSixteenLinesOfText) {
  uint8_t r[256], g[256], b[256];
  for (int i = 0; i < 256; ++i) r[i] = static_cast<uint8_t>(i), g[i] = 0x04, b[i] = static_cast<uint8_t>(255 - i);
  const std::string hex = BuildHexPaletteBlock(r, g, b);
  // 16 entries of 6 digits and a CR make 97 characters a line.
  ASSERT_EQ(hex.size(), 16u * 97);
  EXPECT_EQ(hex.substr(0, 12), "0004FF0104FE");
  // The final CR is at 96 x 16 + 15 = 1551, the digits plus the 15 earlier CRs. Six characters
  // before it stands entry 255: FF, 04, 00.
  EXPECT_EQ(hex.substr(96 * 16 + 15 - 6, 7), "FF0400\r");
  for (std::size_t line = 0; line < 16; ++line) EXPECT_EQ(hex[line * 97 + 96], '\r');
  EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF\r"), std::string::npos);
}

}  // namespace
}  // namespace vantor
