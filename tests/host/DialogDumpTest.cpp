// The host reads the names it lists out of the plug-in's dialog dumps.
#include <gtest/gtest.h>

#include "host/DialogDump.h"

namespace vantor::host {
namespace {

TEST(DialogDump, ReadsControlsItemsAndEscapes) {
  const std::string out =
      "some other line\n"
      R"({"dialog":2004,"controls":[{"id":1003,"kind":"combo","text":"Vantor Lumo","enabled":true,)"
      R"("items":["Vantor Cordo","Caf\u00e9 \"Q\"\\x"],"selection":1},)"
      R"({"id":1047,"kind":"check","text":"Landscape Orientation","enabled":false,"check":1},)"
      R"({"id":-1,"kind":"static","text":"a\nb","enabled":true}]})"
      "\n{not json\n"
      R"({"dialog":2000,"controls":[]})";
  std::string rest;
  const std::vector<DumpedDialog> dumps = ParseDialogDumps(out, &rest);
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(rest, "some other line\n{not json\n");
  EXPECT_EQ(dumps[0].dialog, 2004);
  EXPECT_EQ(dumps[1].dialog, 2000);
  const DumpedControl* model = dumps[0].Find(1003);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->text, "Vantor Lumo");
  EXPECT_EQ(model->items, (std::vector<std::string>{"Vantor Cordo", "Caf\xC3\xA9 \"Q\"\\x"}));
  EXPECT_EQ(model->selection, 1);
  const DumpedControl* landscape = dumps[0].Find(1047);
  ASSERT_NE(landscape, nullptr);
  EXPECT_EQ(landscape->check, 1);
  EXPECT_FALSE(landscape->enabled);
  EXPECT_EQ(dumps[0].Find(-1)->text, "a\nb");
  EXPECT_EQ(dumps[0].Find(1001), nullptr);
}

// The plug-in writes a byte that is not UTF-8 as a lone \udcXX; everything else is Unicode.
TEST(DialogDump, EscapesGiveBackTheBytes) {
  const struct {
    const char* json;
    std::string text;
  } cases[] = {
      {R"("Caf\udce9")", "Caf\xE9"},
      {R"("\udcff\udc80")", "\xFF\x80"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},     // a pair is one character
      {R"("\u00e9")", "\xC3\xA9"},
      {R"("\ud83dx")", "\xED\xA0\xBD" "x"},           // a high half alone stays as written
  };
  for (const auto& c : cases) {
    const std::string line = std::string(R"({"dialog":1,"controls":[{"id":5,"text":)") + c.json + "}]}";
    const auto dump = ParseDialogDump(line);
    ASSERT_TRUE(dump) << c.json;
    EXPECT_EQ(dump->Find(5)->text, c.text) << c.json;
  }
}

TEST(DialogDump, RefusesWhatIsNotADump) {
  for (const char* line : {"", "{}", "[1,2]", R"({"dialog":"x","controls":[]})", R"({"dialog":1,"controls":[)",
                           R"({"dialog":1,"controls":[]} trailing)", R"({"dialog":1,"controls":[{"id":1,"text":"\u12"}]})"})
    EXPECT_FALSE(ParseDialogDump(line)) << line;
  // Deep nesting is refused rather than recursed into without end.
  EXPECT_FALSE(ParseDialogDump(std::string(100000, '[')));
}

TEST(DialogDump, LabelsReadAsTheUserSeesThem) {
  EXPECT_EQ(LabelText("Media &Size:"), "Media Size");
  EXPECT_EQ(LabelText("Paper && Film :  "), "Paper & Film");
  EXPECT_EQ(LabelText("Compress Image Data"), "Compress Image Data");
}

}  // namespace
}  // namespace vantor::host
