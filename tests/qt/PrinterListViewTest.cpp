// The network printer list and its entry dialog in the Qt view: add, edit, remove with the
// confirmation, and a refused duplicate name.
#include <gtest/gtest.h>

#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <algorithm>
#include <memory>

#include "framework/Resources.h"
#include "output/PrinterListDlg.h"
#include "output/PrinterListEntryDlg.h"
#include "tests/qt/QtTestSupport.h"
#include "ui/qt/QtUi.h"

namespace vantor::test {
namespace {

// Works the network printer list and its entry dialog through Qt widgets, then compares the list
// widget with the dialog's own names and addresses. The fixture's names_ and addresses_ play the
// caller's arrays, which change only when OK is pressed. Entry dialogs and messages are modal, so
// a test queues its steps on a ModalRobot before the click that opens them.
constexpr int kStrDuplicateName = 126;

class PrinterListView : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    previous_ = SetUi(std::make_unique<QtUi>());
    dialog_ = std::make_unique<CSocketPrintersDlg>(names_, addresses_);
    view_ = std::make_unique<DialogView>(*dialog_);
    view_->Open();
    view_->show();
  }
  // View first, then the dialog it was built on; the arrays handed to the dialog are members and
  // outlive both.
  void TearDown() override {
    view_.reset();
    dialog_.reset();
    SetUi(std::move(previous_));
  }

  QListWidget* List() { return qobject_cast<QListWidget*>(view_->Widget(CSocketPrintersDlg::kList)); }
  // Selects through the widget, so the dialog learns of it as it would from a user. The rows must
  // exist, since item() gives null for others.
  void SelectRows(std::initializer_list<int> rows) {
    List()->clearSelection();
    for (int row : rows) List()->item(row)->setSelected(true);
  }
  std::vector<std::string> ListTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < List()->count(); ++i) texts.push_back(List()->item(i)->text().toStdString());
    return texts;
  }
  // The entry dialog's step: type the name and address, then press OK (or Cancel).
  static std::function<void(DialogView&)> Fill(std::string name, std::string address, int button = IDOK) {
    // Captures by value, because the step runs after Fill has returned and its parameters are
    // gone.
    return [=](DialogView& entry) {
      EXPECT_EQ(entry.Model().TemplateId(), CEditSocketPrinterDlg::kTemplateId);
      TypeInto(entry.Widget(CEditSocketPrinterDlg::kNameEdit), name);
      TypeInto(entry.Widget(CEditSocketPrinterDlg::kAddressEdit), address);
      // The press is deferred so that the step can return before OK or Cancel takes effect.
      ClickLater(entry.Widget(button));
    };
  }

  // Name and address belong together by index, so an edit or removal must treat both arrays alike.
  std::vector<std::string> names_{"Office", "Lab", "Print Room"};
  std::vector<std::string> addresses_{"10.0.0.1", "10.0.0.2", "10.0.0.3"};
  std::unique_ptr<UiServices> previous_;
  std::unique_ptr<CSocketPrintersDlg> dialog_;
  std::unique_ptr<DialogView> view_;
};

TEST_F(PrinterListView, AddsEditsAndRemovesPrinters) {
  ExpectWidgetsMatchControls(*view_);
  EXPECT_FALSE(view_->Widget(CSocketPrintersDlg::kEditButton)->isEnabled());

  ModalRobot robot;  // answers Yes to the validation question and the removal confirmation
  robot.OnDialog(Fill("Studio", "127.0.0.1"));
  Click(view_->Widget(CSocketPrintersDlg::kAddButton));
  EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Office", "Lab", "Print Room", "Studio"}));

  SelectRows({0});
  EXPECT_TRUE(view_->Widget(CSocketPrintersDlg::kEditButton)->isEnabled());
  robot.OnDialog(Fill("Home", "10.0.0.9"));
  Click(view_->Widget(CSocketPrintersDlg::kEditButton));
  // Read from the dialog, since names_ still holds the old list at this point.
  EXPECT_EQ(dialog_->Names()[0], "Home");
  EXPECT_EQ(dialog_->Addresses()[0], "10.0.0.9");
  ExpectWidgetsMatchControls(*view_);

  // Rows 1 and 3 are Lab and Studio. They are not adjacent, so shifting indexes matter: once Lab
  // is gone, Studio sits at row 2.
  SelectRows({1, 3});
  EXPECT_EQ(dialog_->Selection(), (std::set<int>{1, 3}));
  // Adding and editing may already have left messages, so only the increase is checked.
  const std::size_t messagesBefore = robot.Messages().size();
  Click(view_->Widget(CSocketPrintersDlg::kRemoveButton));
  ASSERT_EQ(robot.Messages().size(), messagesBefore + 1);
  EXPECT_EQ(robot.Messages().back().caption, "Confirm");
  EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Home", "Print Room"}));
  EXPECT_EQ(dialog_->Addresses(), (std::vector<std::string>{"10.0.0.9", "10.0.0.3"}));
  ExpectWidgetsMatchControls(*view_);
  EXPECT_FALSE(robot.StepsLeft());

  // OK hands the list back; until then the caller's arrays are untouched.
  EXPECT_EQ(names_.size(), 3u);
  Click(view_->Widget(IDOK));
  EXPECT_TRUE(dialog_->IsEnded());
  EXPECT_EQ(names_, (std::vector<std::string>{"Home", "Print Room"}));
}

TEST_F(PrinterListView, RefusesADuplicateNameAndStaysInTheEntryDialog) {
  ModalRobot robot;
  robot.OnDialog([](DialogView& entry) {
    // Matches the existing "Lab" only if outer blanks and case are ignored.
    TypeInto(entry.Widget(CEditSocketPrinterDlg::kNameEdit), "  lab ");
    TypeInto(entry.Widget(CEditSocketPrinterDlg::kAddressEdit), "10.0.0.7");
    // The duplicate does not disable OK; it is refused only when OK is pressed.
    EXPECT_TRUE(entry.Widget(IDOK)->isEnabled());
    ClickLater(entry.Widget(IDOK));
  });
  // OK was refused with the message: the same dialog, still open, is cancelled.
  robot.OnDialog([](DialogView& entry) {
    EXPECT_FALSE(entry.Model().IsEnded());
    ClickLater(entry.Widget(IDCANCEL));
  });
  Click(view_->Widget(CSocketPrintersDlg::kAddButton));

  const auto& messages = robot.Messages();
  // Searches all messages, so others shown along the way do not matter.
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                          [](const SeenMessage& m) { return m.text == LoadString(kStrDuplicateName); }));
  EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Office", "Lab", "Print Room"}));
  EXPECT_EQ(dialog_->Names().size(), 3u);
}

}  // namespace
}  // namespace vantor::test
