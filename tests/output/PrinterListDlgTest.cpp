// The network printer list and entry dialogs, driven as a user would: through the scripted
// view or the handlers a click reaches, with the real socket library for the address checks.
#include <gtest/gtest.h>

#include "framework/ScriptedUi.h"
#include "output/PrinterListDlg.h"
#include "output/PrinterListEntryDlg.h"
#include "output/SocketOutput.h"
#include "tests/output/SocketTestSupport.h"
#include "tests/support/TestSupport.h"

namespace vantor {
namespace {

using Names = std::vector<std::string>;

// Installs a quiet scripted view for the life of the object.
class ScopedScriptedUi {
 public:
  // SetUi takes ownership of the new view and hands back the old one, which is held until
  // destruction. ui_ is a plain pointer to the installed view, so it is valid only while that view
  // stays installed.
  explicit ScopedScriptedUi(std::string_view script = "") {
    previous_ = SetUi(std::make_unique<ScriptedUi>(script));
    ui_ = CurrentScriptedUi();
    ui_->SetEcho(false);
  }
  // Reinstalls the earlier view; the scripted one comes back from SetUi and is destroyed with the
  // ignored result.
  ~ScopedScriptedUi() { SetUi(std::move(previous_)); }
  ScriptedUi* operator->() { return ui_; }

 private:
  std::unique_ptr<UiServices> previous_;
  ScriptedUi* ui_ = nullptr;
};

// One attempt to press OK in the entry dialog: the names already present, what the user typed, and
// how the dialog must react.
struct EntryCase {
  const char* what;
  bool withLibrary;
  // When false, the dialog gets a null list and skips the duplicate check. The reserved names are
  // still refused, as the separator row shows.
  bool withNameList;
  Names existing;
  std::string openedName;  // the printer being edited; empty when adding
  std::string typedName;
  std::string typedAddress;
  // Set in rows that expect no question too, where it has no effect.
  int answer;  // to the validation question
  int expectResult;
  std::string expectName;
  std::string expectMessageCaption;  // empty: no message
  // The empty default is found in any text, so rows without a part check just the caption.
  std::string expectMessagePart = "";  // a piece of its text, when it matters
};

// Names are compared without case and without outer blanks: " office " becomes "office" and
// collides with "OFFICE". The name being edited is exempt, so "Office" may become "OFFICE". An
// unresolvable address is a question rather than a refusal: the same input ends with result 1
// after No and 0 after Yes.
TEST(PrinterEntryDialog, NameAndAddressChecks) {
  const EntryCase cases[] = {
      {"editing keeps its own name in another case", true, true, {"Office", "Lab"}, "Office", "OFFICE", "127.0.0.1",
       IDNO, 0, "OFFICE", ""},
      {"a padded name in another case is a duplicate", true, true, {"OFFICE"}, "", " office ", "127.0.0.1", IDNO, 1,
       "", "VantorPrint"},
      {"a listed name with trailing blanks is a duplicate", true, true, {"Lab  "}, "", "lab", "127.0.0.1", IDNO, 1,
       "", "VantorPrint"},
      {"a new name is trimmed and kept", true, true, {"OFFICE"}, "", "  Lab ", "127.0.0.2", IDNO, 0, "Lab", ""},
      {"without a name list any name goes", true, false, {}, "", "Office", "127.0.0.1", IDNO, 0, "Office", ""},
      {"an address that does not resolve, refused", true, true, {}, "", "Lab", "999.999.999.999", IDNO, 1, "",
       "Validation Error"},
      {"an address that does not resolve, kept", true, true, {}, "", "Lab", "999.999.999.999", IDYES, 0, "Lab",
       "Validation Error"},
      {"no library: nothing resolves", false, true, {}, "", "Lab", "127.0.0.1", IDNO, 1, "", "Validation Error"},
      // Names the port combo could not tell from its own entries, or that are no names.
      {"blanks only", true, true, {}, "", "  \t ", "127.0.0.1", IDNO, 1, "", "VantorPrint", "enter a name"},
      {"the list entry in another case", true, true, {}, "", " add/edit PRINTERS", "127.0.0.1", IDNO, 1, "",
       "VantorPrint", "belongs to an entry"},
      {"the separator", true, false, {}, "", "---------------", "127.0.0.1", IDNO, 1, "", "VantorPrint",
       "belongs to an entry"},
      {"a control character inside", true, true, {}, "", "Lab\n2", "127.0.0.1", IDNO, 1, "", "VantorPrint",
       "control characters"},
      {"a name that only begins like the list entry", true, true, {}, "", "Add/Edit Printers 2", "127.0.0.1", IDNO, 0,
       "Add/Edit Printers 2", ""},
      {"bytes that are not UTF-8 are kept", true, true, {"Lab"}, "", "B\xFCro", "127.0.0.1", IDNO, 0, "B\xFCro", ""},
  };
  for (const EntryCase& c : cases) {
    test::ScopedSocketLibrary library(c.withLibrary ? std::string(VANTOR_BIN_DIR) : test::MakeTempDir("no-lib"));
    ScopedScriptedUi ui;
    ui->SetDefaultAnswer(c.answer);
    std::string name = c.openedName, address;
    // Neither of the two results the dialog gives, so the check after OnInitDialog proves that it
    // sets 1 itself.
    int result = 7;
    CEditSocketPrinterDlg dialog(name, address, result, c.withNameList ? &c.existing : nullptr);
    dialog.OnInitDialog();
    EXPECT_EQ(result, 1) << c.what;
    dialog.Controls().SetText(CEditSocketPrinterDlg::kNameEdit, c.typedName);
    dialog.Controls().SetText(CEditSocketPrinterDlg::kAddressEdit, c.typedAddress);
    // Setting text does not call the handler in this test, so the change is announced by hand.
    // Once is enough, because both fields are filled by then.
    dialog.OnCommand(CEditSocketPrinterDlg::kAddressEdit, Notify::EditChange);
    dialog.OnCommand(IDOK, Notify::Clicked);
    EXPECT_EQ(result, c.expectResult) << c.what;
    // Result and window go together: 0 closes the dialog, while a refused entry leaves it open
    // with 1 so the user can correct it.
    EXPECT_EQ(dialog.IsEnded(), c.expectResult == 0) << c.what;
    if (c.expectResult == 0) {
      // Name and address are the caller's own strings, passed by reference. The name comes back
      // trimmed, for example "  Lab " as "Lab".
      EXPECT_EQ(name, c.expectName) << c.what;
      EXPECT_EQ(address, c.typedAddress) << c.what;
    }
    if (c.expectMessageCaption.empty()) {
      EXPECT_TRUE(ui->Messages().empty()) << c.what;
    } else {
      // Exactly one message: a refusal must not be followed by a second complaint about the same
      // entry.
      ASSERT_EQ(ui->Messages().size(), 1u) << c.what;
      EXPECT_EQ(ui->Messages()[0].caption, c.expectMessageCaption) << c.what;
      EXPECT_NE(ui->Messages()[0].text.find(c.expectMessagePart), std::string::npos) << c.what;
    }
  }
}

TEST(PrinterEntryDialog, OkNeedsBothTexts) {
  test::ScopedSocketLibrary library;
  ScopedScriptedUi ui;
  std::string name, address;
  int result = 0;
  CEditSocketPrinterDlg dialog(name, address, result, nullptr);
  dialog.OnInitDialog();
  ControlSet& controls = dialog.Controls();
  EXPECT_FALSE(controls.IsEnabled(IDOK));
  controls.SetText(CEditSocketPrinterDlg::kNameEdit, "Office");
  dialog.OnCommand(CEditSocketPrinterDlg::kNameEdit, Notify::EditChange);
  // A name alone is not enough; OK waits for the address as well.
  EXPECT_FALSE(controls.IsEnabled(IDOK));
  controls.SetText(CEditSocketPrinterDlg::kAddressEdit, "127.0.0.1");
  dialog.OnCommand(CEditSocketPrinterDlg::kAddressEdit, Notify::EditChange);
  EXPECT_TRUE(controls.IsEnabled(IDOK));
  // Blanks are no name.
  controls.SetText(CEditSocketPrinterDlg::kNameEdit, "   ");
  dialog.OnCommand(CEditSocketPrinterDlg::kNameEdit, Notify::EditChange);
  EXPECT_FALSE(controls.IsEnabled(IDOK));
  controls.SetText(CEditSocketPrinterDlg::kNameEdit, "Office");
  dialog.OnCommand(CEditSocketPrinterDlg::kNameEdit, Notify::EditChange);
  EXPECT_TRUE(controls.IsEnabled(IDOK));
  // Emptying a field must disable OK again, so the check has to run on every change and not just
  // until the first success.
  controls.SetText(CEditSocketPrinterDlg::kAddressEdit, "");
  dialog.OnCommand(CEditSocketPrinterDlg::kAddressEdit, Notify::EditChange);
  EXPECT_FALSE(controls.IsEnabled(IDOK));
  // A view that delivers OK anyway changes nothing and looks nothing up.
  dialog.OnCommand(IDOK, Notify::Clicked);
  // The variable started at 0, the value for success, so 1 shows that OnInitDialog set it and that
  // OK with an empty address left it alone.
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(ui->Messages().empty());
}

// Five printers, entries 1 and 3 selected, Remove answered yes or no.
TEST(PrinterListDialog, RemoveAsksAndKeepsTheOrder) {
  test::ScopedSocketLibrary library;
  // The same selection with either answer; No must leave both lists as they were.
  struct Case {
    int answer;
    Names expectNames;
    Names expectAddresses;
  } cases[] = {
      {IDYES, {"P0", "P2", "P4"}, {"A0", "A2", "A4"}},
      {IDNO, {"P0", "P1", "P2", "P3", "P4"}, {"A0", "A1", "A2", "A3", "A4"}},
  };
  for (const Case& c : cases) {
    ScopedScriptedUi ui;
    ui->SetDefaultAnswer(c.answer);
    // Names and addresses are parallel lists matched by index. They are built anew for each answer
    // because OK writes the result back into them.
    Names names = {"P0", "P1", "P2", "P3", "P4"}, addresses = {"A0", "A1", "A2", "A3", "A4"};
    CSocketPrintersDlg dialog(names, addresses);
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.Controls().IsEnabled(CSocketPrintersDlg::kRemoveButton));
    // Two separate entries expose index shifts. Removing 1 and then 3 from the shortened list {P0,
    // P2, P3, P4} would take P4 instead of P3.
    dialog.SetSelection({1, 3});
    EXPECT_TRUE(dialog.Controls().IsEnabled(CSocketPrintersDlg::kRemoveButton));
    dialog.OnCommand(CSocketPrintersDlg::kRemoveButton, Notify::Clicked);
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_EQ(ui->Messages()[0].text, "Are you sure you want to remove the selected printers?");
    EXPECT_EQ(ui->Messages()[0].caption, "Confirm");
    // Both lists must lose the same positions, or a printer would end up with another one's
    // address.
    EXPECT_EQ(dialog.Names(), c.expectNames);
    EXPECT_EQ(dialog.Addresses(), c.expectAddresses);
    EXPECT_EQ(dialog.Controls().Get(CSocketPrintersDlg::kList).items, c.expectNames);
    // After Yes the selected entries are gone and Edit is disabled; after No the selection
    // survives and Edit stays enabled, even with two printers selected.
    EXPECT_EQ(dialog.Controls().IsEnabled(CSocketPrintersDlg::kEditButton), c.answer == IDNO);
    dialog.OnCommand(IDOK, Notify::Clicked);
    // The caller's vectors are looked at after OK, which is the step that hands the dialog's lists
    // over.
    EXPECT_EQ(names, c.expectNames);
    EXPECT_EQ(addresses, c.expectAddresses);
  }
}

TEST(PrinterListDialog, EscDiscardsTheChanges) {
  test::ScopedSocketLibrary library;
  ScopedScriptedUi ui;
  // Yes, so that the removal really happens inside the dialog and there is a change to discard.
  ui->SetDefaultAnswer(IDYES);
  Names names = {"P0", "P1"}, addresses = {"A0", "A1"};
  CSocketPrintersDlg dialog(names, addresses);
  dialog.OnInitDialog();
  dialog.SetSelection({0});
  dialog.OnCommand(CSocketPrintersDlg::kRemoveButton, Notify::Clicked);
  dialog.OnCommand(IDCANCEL, Notify::Clicked);
  EXPECT_TRUE(dialog.IsEnded());
  // P0 was removed in the dialog, yet the caller still has it: the dialog works on its own copy
  // until OK.
  EXPECT_EQ(names, (Names{"P0", "P1"}));
}

// The way the port combo's "Add/Edit Printers" entry and the command line use the dialogs:
// add a printer, edit another one's address, keep the list with OK.
TEST(PrinterListDialog, AddAndEditFromThePortCombo) {
  test::ScopedSocketLibrary library;
  // The script feeds two nested dialogs. The first two "press 1" lines accept the entry dialog,
  // once for the new printer and once for the edited one, and the last accepts the list itself.
  // The dump has to come before that last press, while the list is still open.
  ScopedScriptedUi ui(
      "press 2300\n"
      "text 2100 Lab\n"
      "text 2101 127.0.0.2\n"
      "press 1\n"
      "select 2200 Office\n"
      "press 2302\n"
      "text 2101 127.0.0.9\n"
      "press 1\n"
      "dump\n"
      "press 1\n");
  std::ostringstream dumps;
  ui->SetDumpStream(&dumps);
  CSocketOutput channel;
  channel.SetPrinters({"Office"}, {"127.0.0.1"});
  // The list entry is a command and not a port: SetPort runs the dialog, which plays the whole
  // script before the call returns, and gives 0 because no port was selected.
  EXPECT_EQ(channel.SetPort("Add/Edit Printers"), 0);
  EXPECT_EQ(channel.Names(), (Names{"Office", "Lab"}));
  // The edited printer keeps its first place with the new address, and the added one follows at
  // the end in both lists.
  EXPECT_EQ(channel.Addresses(), (Names{"127.0.0.9", "127.0.0.2"}));
  EXPECT_TRUE(ui->Messages().empty());
  // Checked separately, since a script line that could not be carried out might not show in the
  // lists.
  EXPECT_FALSE(ui->ScriptFailed());
  EXPECT_NE(dumps.str().find("\"Lab\""), std::string::npos);
}

}  // namespace
}  // namespace vantor
