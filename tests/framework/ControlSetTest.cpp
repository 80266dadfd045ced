/*
 * Checks how a ControlSet keeps the entries, selection and text of its controls, which are
 * addressed by number. Most tests build one combo through WithCombo, change or search it, and
 * compare the returned index with the state left behind. The selection belongs to an entry and not
 * to a position, and the text follows it. A bad index or a failed search returns kError, while an
 * unknown number or a control of the wrong kind throws.
 */
#include "framework/ControlSet.h"

#include <gtest/gtest.h>

#include "framework/Exceptions.h"

namespace vantor {
namespace {

constexpr int kCombo = 1004;

// The sorted flag is set through the reference Add returns, before the first AddString, because an
// entry's place is decided when it is added.
ControlSet WithCombo(std::vector<std::string> items, bool sorted = false) {
  ControlSet set;
  set.Add(kCombo, ControlKind::Combo).sorted = sorted;
  for (const auto& item : items) set.AddString(kCombo, item);
  return set;
}

TEST(ControlSet, FindStringExactComparesWholeEntriesIgnoringCase) {
  ControlSet set = WithCombo({"A4", "A4 Extra", "Letter", "letter", "A3"});
  struct Case {
    int startAfter;
    const char* text;
    int expected;
  };
  // The search starts at the entry after startAfter and wraps at the end. From 3, "letter" is
  // compared with entries 4, 0 and 1 before it matches 2. "A" finds nothing because part of an
  // entry is not enough.
  const Case cases[] = {
      {-1, "a4", 0},          {-1, "A4 EXTRA", 1},  {-1, "A", ControlSet::kError},
      {-1, "Letter", 2},      {2, "LETTER", 3},     {3, "letter", 2},  // wraps around
      {4, "A4", 0},           {-1, "", ControlSet::kError},
      {99, "A3", 4},  // a start beyond the list searches from the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " after " + std::to_string(c.startAfter));
    EXPECT_EQ(set.FindStringExact(kCombo, c.startAfter, c.text), c.expected);
  }
}

TEST(ControlSet, SelectStringSelectsTheFirstEntryBeginningWithTheText) {
  struct Case {
    int startAfter;
    const char* prefix;
    int expected;
  };
  // A prefix is enough here, so "A4" after 0 finds "A4 Extra" at 1, and after 1 it wraps round to
  // 0. The empty text begins every entry and selects the first, whereas the exact search finds no
  // entry for it.
  const Case cases[] = {
      {-1, "a4", 0}, {0, "A4", 1}, {1, "a4", 0}, {-1, "LET", 2}, {2, "let", 3},
      {-1, "", 0},   {-1, "A4 Extra Wide", ControlSet::kError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + " after " + std::to_string(c.startAfter));
    // SelectString changes the selection, so each case needs a fresh set.
    ControlSet set = WithCombo({"A4", "A4 Extra", "Letter", "letter"});
    // Starting from entry 3 makes a miss visible: the selection must neither be cleared nor jump
    // to the top.
    set.SetCurSel(kCombo, 3);
    EXPECT_EQ(set.SelectString(kCombo, c.startAfter, c.prefix), c.expected);
    const int selected = c.expected == ControlSet::kError ? 3 : c.expected;  // a miss keeps the selection
    EXPECT_EQ(set.GetCurSel(kCombo), selected);
    EXPECT_EQ(set.GetText(kCombo), set.GetLBText(kCombo, selected));
  }
}

TEST(ControlSet, SortedComboInsertsInOrderIgnoringCase) {
  ControlSet set = WithCombo({}, true);
  // Each result is the index at the moment of adding; later entries may move it. "vantor delma"
  // goes before "Vantor Lumo" and takes 0, then "Vantor Kelto" lands between them at 1.
  EXPECT_EQ(set.AddString(kCombo, "Vantor Lumo"), 0);
  EXPECT_EQ(set.AddString(kCombo, "vantor delma"), 0);
  EXPECT_EQ(set.AddString(kCombo, "Vantor Kelto"), 1);
  EXPECT_EQ(set.AddString(kCombo, "VANTOR ESTRA"), 1);
  EXPECT_EQ(set.AddString(kCombo, "Vantor Estra"), 2);  // after its equal
  EXPECT_EQ(set.InsertString(kCombo, 0, "Zeta"), 0);    // InsertString never sorts
  EXPECT_EQ(set.Get(kCombo).items, (std::vector<std::string>{"Zeta", "vantor delma", "VANTOR ESTRA", "Vantor Estra",
                                                             "Vantor Kelto", "Vantor Lumo"}));
}

TEST(ControlSet, UnsortedComboAppends) {
  // "b" before "a" shows that nothing is sorted when the flag is off.
  ControlSet set = WithCombo({"b", "a"});
  EXPECT_EQ(set.AddString(kCombo, "c"), 2);
  EXPECT_EQ(set.Get(kCombo).items, (std::vector<std::string>{"b", "a", "c"}));
}

TEST(ControlSet, InsertAndDeleteByIndexKeepTheSelectedEntry) {
  ControlSet set = WithCombo({"a", "b", "c"});
  set.SetCurSel(kCombo, 1);
  EXPECT_EQ(set.InsertString(kCombo, 0, "first"), 0);
  // "b" was selected at 1, and the entry inserted ahead of it pushes it to 2. Deleting entry 0
  // further down brings it back to 1.
  EXPECT_EQ(set.GetCurSel(kCombo), 2);
  // An index of -1 appends: the list holds 4 entries at this point, so the new one gets index 4.
  EXPECT_EQ(set.InsertString(kCombo, -1, "last"), 4);
  EXPECT_EQ(set.InsertString(kCombo, 5, "end"), 5);  // index == count appends
  EXPECT_EQ(set.DeleteString(kCombo, 0), 5);          // entries left
  EXPECT_EQ(set.GetCurSel(kCombo), 1);
  EXPECT_EQ(set.GetText(kCombo), "b");
  EXPECT_EQ(set.DeleteString(kCombo, 1), 4);  // the selected entry: nothing is selected
  EXPECT_EQ(set.GetCurSel(kCombo), -1);
  EXPECT_EQ(set.GetText(kCombo), "");
  EXPECT_EQ(set.Get(kCombo).items, (std::vector<std::string>{"a", "c", "last", "end"}));
}

TEST(ControlSet, BadIndexGivesErrorAndChangesNothing) {
  ControlSet set = WithCombo({"a", "b"});
  set.SetCurSel(kCombo, 1);
  // A copy, not a reference, so the comparison at the end is with the state before the failed
  // calls.
  const auto before = set.Get(kCombo);
  // With two entries, 2 would still append, so 3 is the first index too high. -1 would append as
  // well, which makes -2 the first one too low.
  EXPECT_EQ(set.InsertString(kCombo, 3, "x"), ControlSet::kError);
  EXPECT_EQ(set.InsertString(kCombo, -2, "x"), ControlSet::kError);
  EXPECT_EQ(set.DeleteString(kCombo, 2), ControlSet::kError);
  EXPECT_EQ(set.DeleteString(kCombo, -1), ControlSet::kError);
  EXPECT_EQ(set.SetCurSel(kCombo, 2), ControlSet::kError);
  // -1 would clear the selection, so a different negative number is needed to get an error.
  EXPECT_EQ(set.SetCurSel(kCombo, -5), ControlSet::kError);
  EXPECT_EQ(set.GetLBText(kCombo, 7), "");
  EXPECT_EQ(set.Get(kCombo).items, before.items);
  EXPECT_EQ(set.GetCurSel(kCombo), 1);
  EXPECT_EQ(set.GetText(kCombo), "b");
}

TEST(ControlSet, ResetContentAndClearedSelectionEmptyTheText) {
  ControlSet set = WithCombo({"a", "b"});
  set.SetCurSel(kCombo, 0);
  // Clearing is a valid request whose result is -1, the selection it leaves.
  EXPECT_EQ(set.SetCurSel(kCombo, -1), -1);
  EXPECT_EQ(set.GetText(kCombo), "");
  set.SetCurSel(kCombo, 1);
  set.ResetContent(kCombo);
  EXPECT_EQ(set.GetCount(kCombo), 0);
  EXPECT_EQ(set.GetCurSel(kCombo), -1);
  EXPECT_EQ(set.GetText(kCombo), "");
  EXPECT_EQ(set.FindStringExact(kCombo, -1, "a"), ControlSet::kError);
  // Even the empty prefix fails here, as there is no first entry for it to select.
  EXPECT_EQ(set.SelectString(kCombo, -1, ""), ControlSet::kError);
}

TEST(ControlSet, UnknownIdAndWrongKindThrow) {
  ControlSet set;
  set.Add(1000, ControlKind::Edit);
  EXPECT_THROW(set.SetText(4242, "x"), FrameworkException);
  // Control 1000 exists but is an Edit without a list, so the call throws instead of returning
  // kError.
  EXPECT_THROW(set.AddString(1000, "x"), FrameworkException);
  // The failed SetText must not have created the control.
  EXPECT_FALSE(set.Has(4242));
}

TEST(ControlSet, EveryChangeAdvancesTheGeneration) {
  ControlSet set = WithCombo({"a"});
  // Comparing a stored number with the current one tells whether something changed. Only a larger
  // number is required, not a step of one, and reading or searching must leave it as it was.
  auto g = set.Generation();
  set.Show(kCombo, false);
  EXPECT_GT(set.Generation(), g);
  g = set.Generation();
  set.SetCurSel(kCombo, 0);
  EXPECT_GT(set.Generation(), g);
  g = set.Generation();
  set.GetText(kCombo);
  set.FindString(kCombo, -1, "a");
  EXPECT_EQ(set.Generation(), g);
}

TEST(ControlSet, CaseInsensitiveHelpers) {
  EXPECT_TRUE(EqualsIgnoreCase("Binary", "BINARY"));
  EXPECT_FALSE(EqualsIgnoreCase("Binary", "Binar"));
  EXPECT_TRUE(StartsWithIgnoreCase("PostScript File", "postscript"));
  EXPECT_FALSE(StartsWithIgnoreCase("Post", "PostScript"));
  // In plain byte order "Banana" would come first, since capitals sort before small letters.
  EXPECT_LT(CompareIgnoreCase("apple", "Banana"), 0);
  // When one text begins with the other, the longer one is the greater.
  EXPECT_GT(CompareIgnoreCase("abc", "AB"), 0);
  EXPECT_EQ(CompareIgnoreCase("Tray", "TRAY"), 0);
}

}  // namespace
}  // namespace vantor
