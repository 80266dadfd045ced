// A profile's PostScript: string-table texts for built-in profiles, sections of .pro files (or
// of the family file) for the others.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/Resources.h"
#include "tests/profiles/ProfileFolderFixture.h"

namespace vantor {
namespace {

class ProfilePostScriptTest : public test::ProfileFolderTest {};

TEST_F(ProfilePostScriptTest, DefaultProfilesUseTheirStringTableText) {
  Open();
  const CProfile* photo = GetProfileFromFamily("Vantor Fenno", "Photo");
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->GetPostScript(), LoadString(13102));
  EXPECT_NE(photo->GetPostScript().find("Photo"), std::string::npos);
  EXPECT_STREQ(GetProfilePostScript(photo), LoadString(13102).c_str());

  // The Cordo shares the Delma's texts, each name with its own ("None" is not "Automatic").
  const CProfile* cordoNone = GetProfileFromFamily("Vantor Cordo", "None");
  ASSERT_NE(cordoNone, nullptr);
  EXPECT_EQ(cordoNone->GetPostScript(), LoadString(13223));
  // The Galio's last profile has no text.
  const CProfile* galioLast = GetDefaultProfileByIndex(GetFamily("Vantor Galio"), 7);
  ASSERT_NE(galioLast, nullptr);
  EXPECT_STREQ(galioLast->Name(), "Use Printer Setting");
  EXPECT_EQ(galioLast->GetPostScript(), "");
}

TEST_F(ProfilePostScriptTest, SectionsAreFoundByWholeKeyAndEndWithTheirEodLine) {
  CopyFixtures();
  Open();
  struct SectionCase {
    const char* family;
    const char* profile;
    std::string text;
  };
  const SectionCase cases[] = {
      // Key LG1: the LG10 section comes first in LUMO.pro and its header begins with "LG1",
      // but only the header whose key is LG1 itself (followed by a blank) is LG1's.
      {"Vantor Lumo", "Lumo Glossy", "/Section (LG1) def\n%EOD\n"},
      // No key file: the section is in the family file; CR LF lines keep their CR only.
      {"Vantor Lumo", "Lumo Plain", "/LumoPlain true def\r%EOD\r"},
      {"Vantor Lumo", "My Proof", "/Section (MP3) def\r%EOD\r"},
      // A section without an "%EOD" line runs to the end of the file.
      {"Vantor Fenno", "Pdb Custom", "/Section (PDB3) def\n"},
      // A key the file has no section for.
      {"Extra Single Quote", "Only Profile", ""},
  };
  for (const SectionCase& c : cases) {
    const CProfile* profile = GetProfileFromFamily(c.family, c.profile);
    ASSERT_NE(profile, nullptr) << c.profile;
    EXPECT_EQ(profile->GetPostScript(), c.text) << c.profile;
  }
}

TEST_F(ProfilePostScriptTest, ShortKeyFileNamesLiveInTheProfileFolder) {
  // Eight characters: folder + name + ".pro". Nine: the name is a path of its own; a relative
  // one is inside the profile folder, never the current folder.
  Write("ABCDEFGH.pro", "ProfilePS.K\nin folder (8)\n%EOD\n");
  Write("ABCDEFGHI.pro", "ProfilePS.K\nin folder (9)\n%EOD\n");
  const std::string elsewhere = test::MakeTempDir("cwd");
  test::WriteFileOrDie(elsewhere + "/ABCDEFGHI", "ProfilePS.K\nrelative path\n%EOD\n");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere);

  const CProfile eight("1 \"Eight\" Plain 600 K \"ABCDEFGH\"", "family");
  const CProfile nine("1 \"Nine\" Plain 600 K \"ABCDEFGHI\"", "family");
  const std::string absoluteLine = "1 \"Abs\" Plain 600 K \"" + folder_ + "/ABCDEFGHI.pro\"";
  const CProfile absolute(absoluteLine.c_str(), "family");
  EXPECT_EQ(eight.GetPostScript(), "in folder (8)\n%EOD\n");
  EXPECT_EQ(nine.GetPostScript(), "");  // the folder has ABCDEFGHI.pro, not ABCDEFGHI
  Write("ABCDEFGHI", "ProfilePS.K\nin folder as named\n%EOD\n");
  EXPECT_EQ(nine.GetPostScript(), "in folder as named\n%EOD\n");
  EXPECT_EQ(absolute.GetPostScript(), "in folder (9)\n%EOD\n");
  std::filesystem::current_path(previous);
}

TEST_F(ProfilePostScriptTest, StringTableTextPrecedesTheSection) {
  // A file profile whose key file name is a number starts with that string-table text; the
  // file of that name is then looked up as usual (here it does not exist).
  const CProfile numbered("1 \"N\" Plain 600 K \"124\"", "family");
  EXPECT_EQ(numbered.GetPostScript(), "Custom");
  Write("124.pro", "ProfilePS.K\n/x\n%EOD");
  EXPECT_EQ(numbered.GetPostScript(), "Custom/x\n%EOD");
}

TEST_F(ProfilePostScriptTest, FileNamesMatchIgnoringCase) {
  Write("UPPER.PRO", "ProfilePS.K\n/upper\n%EOD\n");
  const CProfile profile("1 \"U\" Plain 600 K \"Upper\"", "family");
  EXPECT_EQ(profile.GetPostScript(), "/upper\n%EOD\n");
}

TEST_F(ProfilePostScriptTest, MissingFileGivesNoText) {
  const CProfile missing("1 \"Gone\" Plain 600 K \"NOFILE\"", "family");
  EXPECT_EQ(missing.GetPostScript(), "");
  EXPECT_STREQ(GetProfilePostScript(nullptr), "");
}

}  // namespace
}  // namespace vantor
