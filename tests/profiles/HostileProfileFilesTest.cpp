// Profile files come from outside: truncated, binary and oversized files must neither crash
// nor hang the database, and a family keeps what parsed before the damage.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/profiles/ProfileFolderFixture.h"

namespace vantor {
namespace {

class HostileProfileFilesTest : public test::ProfileFolderTest {
 protected:
  // Families that exist without any file.
  static unsigned long BuiltIn() { return CFamilyList(1).Count(); }
};

TEST_F(HostileProfileFilesTest, TruncatedFamilyFileKeepsTheLinesBeforeTheCut) {
  // The counts promise more than the files hold; the family file ends without a line end and
  // the profile file's last line is cut inside the name.
  Write("CUT.PCF", "ProductNames: 9\r\n\"Cut Printer\"");
  Write("CUT.pdb", "Profiles: 40\r\n1 \"First\" Plain 600 F1 \"CUT\"\r\n2 \"Sec");
  Open();
  ASSERT_EQ(FamilyCount(), BuiltIn() + 1);  // one family from the file
  CFamily* cut = GetFamily("Cut Printer");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(*cut->GetStandardProfileNames(), (StringArray{"First", "Sec"}));
  EXPECT_EQ(std::string(cut->GetStandardProfile(1ul)->KeyFileName()), folder_ + "/CUT.PCF");
}

TEST_F(HostileProfileFilesTest, BinaryFilesAreReadAsText) {
  std::mt19937 random(7);
  std::string noise(256 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  Write("NOISE.PCF", noise);
  Write("NOISEHDR.PCF", "ProductNames: 2\n\"Noisy\"\n" + noise + "\nProfiles: 3\n" + noise);
  Write("NOISEHDR.pro", noise);
  Open();
  // Built-ins, "Noisy", and one more name taken from the noise itself.
  EXPECT_EQ(FamilyCount(), BuiltIn() + 2);
  CFamily* noisy = GetFamily("Noisy");
  ASSERT_NE(noisy, nullptr);
  for (unsigned long i = 0; i < noisy->GetStandardProfileCount(); ++i)
    (void)noisy->GetStandardProfile(i)->GetPostScript();
}

TEST_F(HostileProfileFilesTest, OversizedFilesAndCountsStayBounded) {
  // A huge count over a large file with one very long line and many product lines.
  std::string big = "ProductNames: 2000000000\n";
  for (int i = 0; i < 300; ++i) big += "\"Product " + std::to_string(i) + "\"\n";
  big += "Profiles: 2147483647\n";
  big += "1 \"Long\" Plain 600 L1 \"" + std::string(100000, 'p') + "\"\n";
  for (int i = 0; i < 2000; ++i) big += "1 \"P" + std::to_string(i) + "\" Plain 600 K \"BIG\"\n";
  Write("BIG.PCF", big);
  // A section that never ends, much larger than any profile.
  std::string pro = "ProfilePS.K\n";
  const std::string line = std::string(1000, 'x') + "\n";
  while (pro.size() < (20u << 20)) pro += line;
  Write("BIG.pro", pro);
  Open();

  // The product names are capped per file, so start-up stays bounded.
  EXPECT_EQ(FamilyCount(), BuiltIn() + 64);
  CFamily* first = GetFamily("Product 0");
  ASSERT_NE(first, nullptr);
  // The long line arrives in pieces: its first piece is a profile, the rest parse as type 0.
  EXPECT_EQ(first->GetStandardProfileCount(), 2001u);
  const std::string text = GetStandardProfile(first, "P0")->GetPostScript();
  EXPECT_GE(text.size(), 16u << 20);
  EXPECT_LT(text.size(), (16u << 20) + 4096);
}

TEST_F(HostileProfileFilesTest, NegativeCountsReadNothing) {
  Write("NEG.PCF", "ProductNames: -5\n\"Ghost\"\n");
  Write("NEG2.PCF", "ProductNames: 1\n\"Neg Profiles\"\nProfiles: -3\n1 \"X\" Plain 600 K \"N\"\n");
  Open();
  EXPECT_EQ(GetFamily("Ghost"), nullptr);
  ASSERT_NE(GetFamily("Neg Profiles"), nullptr);
  EXPECT_EQ(GetFamily("Neg Profiles")->GetStandardProfileCount(), 0u);
}

}  // namespace
}  // namespace vantor
