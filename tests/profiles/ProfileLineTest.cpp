// Profile lines and the line reader: which characters belong to each field, and how lines
// split at CR, LF, CR LF and NUL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profiles/Profile.h"
#include "profiles/RawFile.h"
#include "tests/support/TestSupport.h"

namespace vantor {
namespace {

struct LineCase {
  const char* line;
  short type;
  const char* name;
  const char* media;
  const char* key;
  const char* keyFile;
  const char* baseKey;
  const char* baseFile;
};

class ProfileLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ProfileLineTest, SplitsFields) {
  const LineCase& c = GetParam();
  const CProfile profile(c.line, "/sys/VNTRMTCH/LUMO.PCF");
  EXPECT_EQ(profile.Type(), c.type);
  EXPECT_STREQ(profile.Name(), c.name);
  EXPECT_STREQ(profile.Media(), c.media);
  EXPECT_STREQ(profile.Key(), c.key);
  EXPECT_STREQ(profile.KeyFileName(), c.keyFile);
  EXPECT_STREQ(profile.BaseKey(), c.baseKey);
  EXPECT_STREQ(profile.BaseFileName(), c.baseFile);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ProfileLineTest,
    ::testing::Values(
        // A standard profile; the word after the media is not a field of its own.
        LineCase{"1 \"Lumo Glossy\" Glossy 600 LG1 \"LUMO\"\r\n", 1, "Lumo Glossy", "Glossy", "LG1",
                 "LUMO", "", ""},
        // A custom profile names the standard profile it builds on.
        LineCase{"3 \"My Proof\" Glossy 600 MP3 \"PROOFS\" LG1 \"LUMO\"\n", 3, "My Proof", "Glossy",
                 "MP3", "PROOFS", "LG1", "LUMO"},
        // No key file: the PostScript is in the family file itself.
        LineCase{"2 \"Lumo Plain\" Plain 600 LP2 \"\"", 2, "Lumo Plain", "Plain", "LP2",
                 "/sys/VNTRMTCH/LUMO.PCF", "", ""},
        // Two blanks after the media word: the scan skips only blanks, so the key is the next word.
        LineCase{"1 \"N\" Plain  KEY \"F\"", 1, "N", "Plain", "KEY", "F", "", ""},
        // A sign before the type.
        LineCase{"+2 \"Signed\" Plain 600 S2 \"S\"", 2, "Signed", "Plain", "S2", "S", "", ""},
        // A line cut inside the name: the rest is empty, the key file is the family file.
        LineCase{"1 \"Unterminated", 1, "Unterminated", "", "", "/sys/VNTRMTCH/LUMO.PCF", "", ""},
        // An empty line is no profile type.
        LineCase{"", 0, "", "", "", "/sys/VNTRMTCH/LUMO.PCF", "", ""},
        // A type too large for a short is no profile type.
        LineCase{"99999999999 \"Big\" Plain 600 B \"B\"", 0, "Big", "Plain", "B", "B", "", ""}));

TEST(DefaultProfileTest, TakesNameAndPostScriptNumberFromTheStringTable) {
  const CProfile profile(124u, 13102u);
  EXPECT_EQ(profile.Type(), kProfileDefault);
  EXPECT_STREQ(profile.Name(), "Custom");
  EXPECT_STREQ(profile.KeyFileName(), "13102");
  EXPECT_STREQ(profile.Key(), "");

  CProfile copy = profile;
  EXPECT_STREQ(copy.Name(), "Custom");
  CProfile other("1 \"x\" m w k \"f\"", "fam");
  other = profile;
  EXPECT_EQ(other.Type(), kProfileDefault);
  EXPECT_STREQ(other.KeyFileName(), "13102");
}

std::vector<std::string> ReadAllLines(const std::string& bytes, std::size_t bufferSize) {
  const std::string path = test::MakeTempDir("rawfile") + "/lines.txt";
  test::WriteFileOrDie(path, bytes);
  CRawFile file(path);
  EXPECT_TRUE(file.IsOpen());
  std::vector<std::string> lines;
  std::vector<char> buffer(bufferSize);
  while (file.ReadTextLine(buffer.data(), buffer.size()) > 0) lines.emplace_back(buffer.data());
  return lines;
}

TEST(RawFileTest, SplitsAtEveryLineEnd) {
  // CR LF keeps only the CR; a NUL ends a line and the text read into it.
  const std::string bytes = std::string("a\r\nb\rc\nd") + '\0' + "e\n\nlast";
  EXPECT_EQ(ReadAllLines(bytes, 2047),
            (std::vector<std::string>{"a\r", "b\r", "c\n", "d", "e\n", "\n", "last"}));
}

TEST(RawFileTest, LongLinesArriveInPieces) {
  const std::string longLine(5000, 'x');
  const auto lines = ReadAllLines(longLine + "\nend", 2047);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string(2046, 'x'));
  EXPECT_EQ(lines[1], std::string(2046, 'x'));
  EXPECT_EQ(lines[2], std::string(5000 - 2 * 2046, 'x') + "\n");
  EXPECT_EQ(lines[3], "end");
}

TEST(RawFileTest, FindKeyReadsTheNumberAfterTheFirstMatchingLine) {
  const std::string path = test::MakeTempDir("rawfile") + "/keys.txt";
  test::WriteFileOrDie(path, "xProfiles: 1\nProfiles:  7\r\nProfiles: 9\nnext\n");
  CRawFile file(path);
  EXPECT_EQ(file.FindKey("Profiles:"), 7);
  char line[CRawFile::kLineBufferSize];
  ASSERT_GT(file.ReadTextLine(line, sizeof line), 0u);
  EXPECT_STREQ(line, "Profiles: 9\n");  // the search stops right after its line
  EXPECT_EQ(file.FindKey("Missing:"), -1);
}

TEST(RawFileTest, FoldersAndMissingFilesDoNotOpen) {
  EXPECT_FALSE(CRawFile(test::MakeTempDir("rawfile")).IsOpen());
  EXPECT_FALSE(CRawFile("/nonexistent/file.pcf").IsOpen());
  EXPECT_FALSE(CRawFile("").IsOpen());
}

}  // namespace
}  // namespace vantor
