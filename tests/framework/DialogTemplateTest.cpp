/*
 * Feeds short dialog descriptions to the parser and compares the DialogTemplate that comes back
 * with the expected fields. A description is line based: one DIALOG line gives id, caption and
 * size, and the CONTROL lines after it give the controls in order. Malformed text must raise a
 * FrameworkException whose message says what is wrong. The last two tests go beyond parsing, to
 * templates looked up by id and to a ControlSet built from a parsed template.
 */
#include "framework/DialogTemplate.h"

#include <gtest/gtest.h>

#include "framework/ControlSet.h"
#include "framework/Exceptions.h"

namespace vantor {
namespace {

TEST(DialogTemplate, ParsesTheDialogAndItsControls) {
  // The text mixes LF and CRLF line ends, a blank line, comments and an indented CONTROL, all of
  // which must be tolerated.
  const DialogTemplate d = ParseDialogTemplate(
      "# the main dialog\n"
      "DIALOG 2004 \"VantorPrint\" 0 0 420 300\r\n"
      "\n"
      "CONTROL 1001 combo 10 10 120 80 \"\" sorted\n"
      "  CONTROL 1 defbutton 350 270 60 14 \"Print\"   # the OK button\n"
      "CONTROL -1 static 10 30 100 10 \"Say \\\"hi\\\" \\\\ #1\" hidden disabled center readonly dropdown\n");
  EXPECT_EQ(d.id, 2004);
  EXPECT_EQ(d.caption, "VantorPrint");
  EXPECT_EQ(d.width, 420);
  EXPECT_EQ(d.height, 300);
  ASSERT_EQ(d.controls.size(), 3u);
  EXPECT_EQ(d.controls[0].id, 1001);
  EXPECT_EQ(d.controls[0].kind, ControlKind::Combo);
  EXPECT_EQ(d.controls[0].height, 80);
  EXPECT_TRUE(d.controls[0].sorted);
  EXPECT_FALSE(d.controls[0].hidden);
  EXPECT_EQ(d.controls[1].kind, ControlKind::DefaultButton);
  EXPECT_EQ(d.controls[1].text, "Print");
  EXPECT_EQ(d.controls[1].x, 350);
  const ControlTemplate& s = d.controls[2];
  EXPECT_EQ(s.id, -1);
  // Backslash escapes are resolved, and a # inside the quotes belongs to the text instead of
  // starting a comment.
  EXPECT_EQ(s.text, "Say \"hi\" \\ #1");
  // Styles are not checked against the kind: a static accepts readonly and dropdown as well.
  EXPECT_TRUE(s.hidden && s.disabled && s.centered && s.readOnly && s.dropDown);
}

TEST(DialogTemplate, EveryKindHasAName) {
  for (const char* kind : {"static", "edit", "button", "defbutton", "check", "combo", "group", "line", "preview",
                           "picture", "progress", "list"}) {
    const DialogTemplate d =
        ParseDialogTemplate(std::string("DIALOG 1 \"x\" 0 0 1 1\nCONTROL 5 ") + kind + " 0 0 1 1 \"\"\n");
    // A round trip: the word the parser took for the kind must be the one ControlKindName gives
    // back.
    EXPECT_STREQ(ControlKindName(d.controls.at(0).kind), kind);
  }
}

TEST(DialogTemplate, BadLinesAreNamed) {
  const std::string head = "DIALOG 9 \"x\" 0 0 10 10\n";
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {head + "CONTROL 1 knob 0 0 1 1 \"\"\n", "line 2: unknown control kind 'knob'"},
      {head + "CONTROL 1 edit 0 0 1 1\n", "line 2: expected CONTROL"},
      {head + "CONTROL 1 edit 0 0 1 1 \"a\" bold\n", "line 2: unknown style 'bold'"},
      {head + "CONTROL x1 edit 0 0 1 1 \"a\"\n", "line 2: control id must be a number"},
      {head + "CONTROL 1 edit 0 0 1 \"a\" sorted\n", "line 2: expected CONTROL"},
      {head + "CONTROL 1 edit 0 0 1 1 \"a\n", "line 2: text has no closing quote"},
      {head + "CONTROL 1 edit 0 0 1 1 \"a\" \"b\"\n", "line 2: unexpected text"},
      {head + "\nWIDGET 1\n", "line 3: expected DIALOG or CONTROL"},
      {"CONTROL 1 edit 0 0 1 1 \"a\"\n", "line 1: CONTROL before the DIALOG line"},
      {head + head, "line 2: a second DIALOG line"},
      {"DIALOG 9 x 0 0 10 10\n", "line 1: expected DIALOG"},
      {"# nothing\n\n", "no DIALOG line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseDialogTemplate(c.text);
      // Text that parses without an exception would otherwise pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const FrameworkException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(DialogTemplate, EmbeddedTemplatesLoadByIdAndMissingOnesThrow) {
  const DialogTemplate progress = LoadDialogTemplate(2002);
  EXPECT_EQ(progress.id, 2002);
  EXPECT_FALSE(progress.controls.empty());
  EXPECT_THROW(LoadDialogTemplate(999999), FrameworkException);
}

TEST(DialogTemplate, ControlSetKeepsEveryControlWithItsInitialState) {
  const DialogTemplate d = ParseDialogTemplate(
      "DIALOG 9 \"x\" 0 0 10 10\n"
      "CONTROL -1 static 0 0 1 1 \"Print Using:\"\n"
      "CONTROL 1001 combo 0 0 1 1 \"\" sorted\n"
      "CONTROL -1 static 0 0 1 1 \"Model:\" hidden\n"
      "CONTROL 1047 check 0 0 1 1 \"Landscape\" disabled\n");
  const ControlSet set(d);
  EXPECT_EQ(set.All().size(), 4u);
  EXPECT_EQ(set.GetText(-1), "Print Using:");
  // Both statics carry id -1 in the template. The first keeps it and the second becomes -2, so
  // each can be addressed.
  EXPECT_EQ(set.GetText(-2), "Model:");
  EXPECT_FALSE(set.IsVisible(-2));
  EXPECT_TRUE(set.Get(1001).sorted);
  EXPECT_FALSE(set.IsEnabled(1047));
  EXPECT_EQ(set.GetText(1047), "Landscape");
  // A combo starts with no selection, which reads as -1.
  EXPECT_EQ(set.GetCurSel(1001), -1);
}

}  // namespace
}  // namespace vantor
