// The database over a profile folder: which families exist, where their profile lines come
// from, the include flags and the lookups, and the module-wide reference count.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "framework/Resources.h"
#include "tests/profiles/ProfileFolderFixture.h"

namespace vantor {
namespace {

using Names = std::vector<std::string>;

const Names kLumoDefaults = {"Automatic",       "None",          "Vivid Color", "sRGB Display",
                             "SWOP Press",      "Euroscale Press", "Commercial Press",
                             "SNAP Press",      "DIC",           "Toyo",        "FujiProof",
                             "Monochrome",      "Use Printer Setting"};

class ProfileDatabaseTest : public test::ProfileFolderTest {};

// A field of a profile that may be missing, so a failed lookup fails the test, not the program.
std::string Field(const CProfile* profile, const char* (CProfile::*get)() const) {
  return profile ? (profile->*get)() : "(no profile)";
}

TEST_F(ProfileDatabaseTest, WithoutProfileFilesOnlyTheBuiltInFamiliesExist) {
  Open();  // empty folder
  ASSERT_EQ(FamilyCount(), 10u);
  const Names expected = {"Vantor Fenno", "Vantor Bexa",  "Vantor Estra", "Vantor Galio",
                          "Vantor Iver",  "Vantor Delma", "Vantor Cordo", "Vantor Jorra",
                          "Vantor Kelto", "Vantor Lumo"};
  EXPECT_EQ(*GetFamilyNames(), expected);
  // Each built-in family: its default profiles, nothing else.
  const unsigned long counts[] = {10, 7, 12, 8, 9, 9, 8, 10, 12, 13};
  for (unsigned long i = 0; i < 10; ++i) {
    CFamily* family = GetFamily(i);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->GetDefaultProfileCount(), counts[i]) << family->Name();
    EXPECT_EQ(family->GetStandardProfileCount() + family->GetCustomProfileCount(), 0u);
    EXPECT_STREQ(family->FileName(), family->Name());
  }
  CFamily* lumo = GetFamily("vantor lumo");
  ASSERT_NE(lumo, nullptr);
  EXPECT_EQ(*lumo->GetProfileNames(), kLumoDefaults);
  EXPECT_EQ(GetFamily(10ul), nullptr);
  EXPECT_EQ(GetFamily("Vantor Nope"), nullptr);
}

// The current folder may hold anything: a file named like a built-in family (its file name is
// its name) or like a .pro file is never read from there, only from the profile folder.
TEST_F(ProfileDatabaseTest, ProfileFilesAreReadFromTheProfileFolderOnly) {
  const std::string elsewhere = test::MakeTempDir("cwd");
  const std::string lines = "Profiles: 1\n1 \"Planted\" Plain 600 PL \"\"\nProfilePS.PL\n/planted\n%EOD\n";
  test::WriteFileOrDie(elsewhere + "/Vantor Lumo", lines);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere);
  Open();
  const CFamily* lumo = GetFamily("Vantor Lumo");
  ASSERT_NE(lumo, nullptr);
  EXPECT_EQ(lumo->GetStandardProfileCount(), 0u);
  std::filesystem::current_path(previous);

  // The same file in the profile folder is the family's file.
  Write("Vantor Lumo", lines);
  const CFamily inFolder("Vantor Lumo", "Vantor Lumo", 1, 1, 1);
  ASSERT_EQ(inFolder.GetStandardProfileCount(), 1u);
  EXPECT_EQ(inFolder.GetStandardProfile(0ul)->GetPostScript(), "/planted\n%EOD\n");
}

TEST_F(ProfileDatabaseTest, FamilyFileAddsItsProductsBeforeTheBuiltInOnes) {
  CopyFixtures();
  Open();
  // EXTRA, FENNO and LUMO in name order, then the eight built-in families not yet present.
  const Names expected = {"Extra Single Quote", "Vantor Fenno", "Office Fenno", "Vantor Lumo",
                          "Vantor Bexa",        "Vantor Estra", "Vantor Galio", "Vantor Iver",
                          "Vantor Delma",       "Vantor Cordo", "Vantor Jorra", "Vantor Kelto"};
  EXPECT_EQ(*GetFamilyNames(), expected);

  // The file's "Vantor Lumo" gets the built-in defaults and the file's own profiles; type 4
  // makes no profile.
  CFamily* lumo = GetFamily("Vantor Lumo");
  ASSERT_NE(lumo, nullptr);
  EXPECT_EQ(std::string(lumo->FileName()), folder_ + "/LUMO.PCF");
  EXPECT_EQ(*lumo->GetDefaultProfileNames(), kLumoDefaults);
  EXPECT_EQ(*lumo->GetStandardProfileNames(), (Names{"Lumo Glossy", "Lumo Plain"}));
  EXPECT_EQ(*lumo->GetCustomProfileNames(), (Names{"My Proof"}));
  EXPECT_EQ(lumo->GetProfileCount(), 16u);
  EXPECT_TRUE(lumo->StandardProfilesAvailable());
  EXPECT_TRUE(lumo->CustomProfilesAvailable());

  // A name that matches no table row has no default profiles.
  CFamily* office = GetFamily("Office Fenno");
  ASSERT_NE(office, nullptr);
  EXPECT_EQ(office->GetDefaultProfileCount(), 0u);
}

TEST_F(ProfileDatabaseTest, ProfileDataFileReplacesTheFamilyFilesProfileLines) {
  CopyFixtures();
  Open();
  CFamily* fenno = GetFamily("Vantor Fenno");
  ASSERT_NE(fenno, nullptr);
  EXPECT_EQ(*fenno->GetStandardProfileNames(), (Names{"From Pdb"}));
  EXPECT_EQ(*fenno->GetCustomProfileNames(), (Names{"Pdb Custom"}));
  EXPECT_EQ(fenno->GetDefaultProfileCount(), 10u);
  // A family file without its .pdb keeps its own lines.
  EXPECT_EQ(*GetFamily("Extra Single Quote")->GetStandardProfileNames(), (Names{"Only Profile"}));
}

TEST_F(ProfileDatabaseTest, IncludeFlagsShapeTheNamesButNotTheCount) {
  CopyFixtures({"LUMO.PCF"});
  Open();
  CFamily* lumo = GetFamily("Vantor Lumo");
  ASSERT_NE(lumo, nullptr);

  struct FlagCase {
    int includeDefault, includeStandard, includeCustom;
    std::size_t names;
    const char* first;
    const char* last;
  };
  const FlagCase cases[] = {
      {1, 1, 1, 16, "Automatic", "My Proof"},
      {1, 0, 1, 14, "Automatic", "My Proof"},
      {0, 1, 1, 3, "Lumo Glossy", "My Proof"},
      {0, 1, 0, 2, "Lumo Glossy", "Lumo Plain"},
      {1, 1, 0, 15, "Automatic", "Lumo Plain"},
  };
  for (const FlagCase& c : cases) {
    SetFamilyIncludeDefaultProfiles(lumo, c.includeDefault);
    SetFamilyIncludeStandardProfiles(lumo, c.includeStandard);
    SetFamilyIncludeCustomProfiles(lumo, c.includeCustom);
    const Names& names = *lumo->GetProfileNames();
    ASSERT_EQ(names.size(), c.names);
    EXPECT_EQ(names.front(), c.first);
    EXPECT_EQ(names.back(), c.last);
    EXPECT_EQ(lumo->GetProfileCount(), 16u);
  }
  SetFamilyIncludeDefaultProfiles(lumo, 0);
  SetFamilyIncludeStandardProfiles(lumo, 0);
  SetFamilyIncludeCustomProfiles(lumo, 0);
  EXPECT_TRUE(lumo->GetProfileNames()->empty());
  EXPECT_EQ(GetFamilyIncludeDefaultProfiles(lumo), 0);
}

TEST_F(ProfileDatabaseTest, LookupsByNameKeyAndIndex) {
  CopyFixtures({"LUMO.PCF"});
  Open();
  CFamily* lumo = GetFamily("Vantor Lumo");
  ASSERT_NE(lumo, nullptr);

  // Names and keys ignore case; a lookup by key sees only the standard list.
  EXPECT_EQ(Field(lumo->GetProfile("lumo glossy"), &CProfile::Key), "LG1");
  EXPECT_EQ(Field(lumo->GetProfileByKey("lg1"), &CProfile::Name), "Lumo Glossy");
  EXPECT_EQ(lumo->GetProfileByKey("MP3"), nullptr);
  EXPECT_EQ(Field(GetProfileFromFamily("VANTOR LUMO", "my proof"), &CProfile::BaseKey), "LG1");
  EXPECT_EQ(Field(GetProfileFromFamilyByKey("Vantor Lumo", "LP2"), &CProfile::Name), "Lumo Plain");
  EXPECT_EQ(GetProfileFromFamily("No Such Family", "None"), nullptr);

  // An excluded list is skipped by GetProfile but not by the list's own lookup.
  lumo->IncludeStandardProfiles(0);
  EXPECT_EQ(lumo->GetProfile("Lumo Glossy"), nullptr);
  EXPECT_NE(lumo->GetStandardProfile("Lumo Glossy"), nullptr);
  lumo->IncludeStandardProfiles(1);

  // By index: the count itself is one past the end.
  EXPECT_EQ(Field(GetStandardProfileByIndex(lumo, 1), &CProfile::Name), "Lumo Plain");
  EXPECT_EQ(GetStandardProfileByIndex(lumo, GetStandardProfileCount(lumo)), nullptr);
  EXPECT_EQ(Field(GetDefaultProfileByIndex(lumo, 0), &CProfile::Name), "Automatic");
  EXPECT_EQ(GetCustomProfileByIndex(lumo, 1), nullptr);
  EXPECT_EQ(GetCustomProfileCount(lumo), 1u);

  // The plain exports forward to the members.
  const CProfile* proof = GetCustomProfile(lumo, "My Proof");
  ASSERT_NE(proof, nullptr);
  EXPECT_EQ(GetProfileType(proof), kProfileCustom);
  EXPECT_STREQ(GetProfileMedia(proof), "Glossy");
  EXPECT_STREQ(GetProfileKeyFileName(proof), "PROOFS");
  EXPECT_STREQ(GetProfileBaseFileName(proof), "LUMO");
  EXPECT_STREQ(GetFamilyName(lumo), "Vantor Lumo");
  EXPECT_STREQ(GetFamilyMedia(lumo), "");
  EXPECT_EQ(GetFamilySupportsMultipleMedia(lumo), 0);
  SetFamilySupportsMultipleMedia(lumo, 1);
  EXPECT_EQ(GetFamilySupportsMultipleMedia(lumo), 1);
  EXPECT_EQ(GetFamilyByName("vantor lumo"), lumo);
  EXPECT_EQ(GetProfileByKey(lumo, "LP2"), lumo->GetStandardProfile(1ul));
}

TEST_F(ProfileDatabaseTest, ReferenceCountKeepsOneDatabaseAlive) {
  EXPECT_EQ(FamilyCount(), 0u);
  EXPECT_EQ(GetFamily("Vantor Lumo"), nullptr);
  EXPECT_EQ(GetFamilyNames(), nullptr);
  Open();
  CFamily* lumo = GetFamily("Vantor Lumo");
  AcquireProfileDatabase();  // a second user: the same database
  EXPECT_EQ(GetFamily("Vantor Lumo"), lumo);
  ReleaseProfileDatabase();
  EXPECT_EQ(GetFamily("Vantor Lumo"), lumo);
  ReleaseProfileDatabase();
  opened_ = false;
  EXPECT_EQ(FamilyCount(), 0u);
  EXPECT_EQ(GetProfileFromFamily("Vantor Lumo", "None"), nullptr);
  ReleaseProfileDatabase();  // one release too many changes nothing
  EXPECT_EQ(ProfileDatabase(), nullptr);
}

TEST_F(ProfileDatabaseTest, UseDefaultsOnlyStoresTheFlag) {
  CopyFixtures({"LUMO.PCF"});
  Open();
  EXPECT_EQ(UseDefaults(), 0);
  UseDefaults(1);
  EXPECT_EQ(UseDefaults(), 1);
  EXPECT_EQ(GetFamily("Vantor Lumo")->GetStandardProfileCount(), 2u);
}

}  // namespace
}  // namespace vantor
