/*
 * Checks reading and writing of INI-style settings files, whose lookups follow the Windows private
 * profile functions. Each test gets a fresh folder, and path_ names a file in it that does not
 * exist until a test or a write makes it. Reading never fails but falls back to the given default,
 * while writing reports success as a bool. Some tests compare the whole file text, because
 * untouched lines and line ends must survive a write.
 */
#include "framework/PrivateProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Platform.h"
#include "tests/support/TestSupport.h"

namespace vantor {
namespace {

class PrivateProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("profile");
    path_ = dir_ + "/VNTRPRNT.inl";
  }
  std::string dir_, path_;
};

TEST_F(PrivateProfile, MissingFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(GetPrivateProfileString("Vantor Estra", "Width", "8.5", path_), "8.5");
  EXPECT_EQ(GetPrivateProfileInt("Vantor Estra", "Width", 42, path_), 42);
  test::WriteFileOrDie(path_, "[Vantor Iver]\r\nWidth=11\r\nEmpty=\r\n");
  EXPECT_EQ(GetPrivateProfileString("Vantor Estra", "Width", "dflt", path_), "dflt");
  EXPECT_EQ(GetPrivateProfileString("Vantor Iver", "Height", "dflt", path_), "dflt");
  // A key that is present but empty counts as found, so the string is empty and the default
  // unused. The integer read below does fall back to its default.
  EXPECT_EQ(GetPrivateProfileString("Vantor Iver", "Empty", "dflt", path_), "");
  EXPECT_EQ(GetPrivateProfileInt("Vantor Iver", "Empty", 7, path_), 7);
}

TEST_F(PrivateProfile, ReadsIgnoringCaseAndTrimmingBlanks) {
  test::WriteFileOrDie(path_,
                       "; custom sizes\n"
                       "[Other]\n"
                       "Width=1\n"
                       "  [ Vantor Kelto ]  \n"
                       "  WIDTH =  8.27  \n"
                       "height=\"11.69 \"\n"
                       ";Copies=3\n"
                       "Copies=12abc\n"
                       "Neg=-5\n"
                       "Word=abc\n"
                       "Width=99\n"
                       "[vantor kelto]\n"
                       "Extra=ignored\n");
  // Width appears twice in the section, as 8.27 and 99; the first one wins.
  EXPECT_EQ(GetPrivateProfileString("vantor KELTO", "width", "", path_), "8.27");
  // Surrounding quotes are removed, but the blank inside them stays.
  EXPECT_EQ(GetPrivateProfileString("Vantor Kelto", "Height", "", path_), "11.69 ");
  // Digits are read up to the first other character, so 12abc gives 12. A value without leading
  // digits, like Word, gives 0 and not the default 9.
  EXPECT_EQ(GetPrivateProfileInt("Vantor Kelto", "Copies", 0, path_), 12);
  EXPECT_EQ(GetPrivateProfileInt("Vantor Kelto", "Neg", 0, path_), -5);
  EXPECT_EQ(GetPrivateProfileInt("Vantor Kelto", "Word", 9, path_), 0);
  EXPECT_EQ(GetPrivateProfileString("Other", "Width", "", path_), "1");
  // Only the first section of a name counts, as with the Windows functions.
  EXPECT_EQ(GetPrivateProfileString("Vantor Kelto", "Extra", "none", path_), "none");
}

TEST_F(PrivateProfile, WriteThenReadCreatesFolderSectionAndKey) {
  const std::string nested = dir_ + "/a/b/VNTRPRNT.inl";
  ASSERT_TRUE(WritePrivateProfileString("Vantor Estra", "Width", "8.50", nested));
  ASSERT_TRUE(WritePrivateProfileString("Vantor Estra", "Height", "11.00", nested));
  ASSERT_TRUE(WritePrivateProfileString("Vantor Iver", "Width", "4", nested));
  // Matches the existing entry despite the different case; the value changes while the names keep
  // their first spelling.
  ASSERT_TRUE(WritePrivateProfileString("vantor estra", "WIDTH", "9.25", nested));
  EXPECT_EQ(GetPrivateProfileString("Vantor Estra", "Width", "", nested), "9.25");
  EXPECT_EQ(GetPrivateProfileString("Vantor Estra", "Height", "", nested), "11.00");
  EXPECT_EQ(GetPrivateProfileInt("Vantor Iver", "Width", 0, nested), 4);
  // A new file gets CRLF line ends and a blank line between sections.
  EXPECT_EQ(test::ReadFileOrEmpty(nested),
            "[Vantor Estra]\r\nWidth=9.25\r\nHeight=11.00\r\n\r\n[Vantor Iver]\r\nWidth=4\r\n");
}

TEST_F(PrivateProfile, WritingKeepsOtherLinesAndTheFileLineEnds) {
  test::WriteFileOrDie(path_, "; kept\n[A]\nx=1\n\n[B]\ny=2\n");
  // The new key goes after the last entry of its section, ahead of the blank line, and takes over
  // the LF line ends of the file.
  ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", path_));
  ASSERT_TRUE(WritePrivateProfileString("B", "y", "two", path_));
  EXPECT_EQ(test::ReadFileOrEmpty(path_), "; kept\n[A]\nx=1\nz=3\n\n[B]\ny=two\n");
}

TEST_F(PrivateProfile, WriteReplacesTheFileAtomically) {
  test::WriteFileOrDie(path_, "[A]\nx=old\n");
  std::ifstream before(path_, std::ios::binary);  // open on the old file
  ASSERT_TRUE(WritePrivateProfileString("A", "x", "new", path_));
  std::stringstream old;
  old << before.rdbuf();
  // The old file was replaced, not rewritten in place: a reader keeps what it opened.
  EXPECT_EQ(old.str(), "[A]\nx=old\n");
  EXPECT_EQ(GetPrivateProfileString("A", "x", "", path_), "new");
  // No temporary file stays behind.
  int files = 0;
  // The profile itself is the one entry expected.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(PrivateProfile, UnwritablePlaceGivesFalse) {
  test::WriteFileOrDie(dir_ + "/file", "x");
  // The parent in this path is a regular file, so no folder can be made there.
  EXPECT_FALSE(WritePrivateProfileString("A", "x", "1", dir_ + "/file/sub.inl"));
}

}  // namespace
}  // namespace vantor
