// The main print dialog in the Qt view: what opens, how the widgets follow the ControlSet after
// each user action, and a Print that a range check refuses.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <memory>

#include "framework/Resources.h"
#include "printers/OptionRows.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/ui/PrintDialogFixture.h"
#include "ui/qt/QtUi.h"

namespace vantor::test {
namespace {

using namespace printdlg;

// Drives the print options dialog through its real Qt widgets and checks that widgets and
// ControlSet agree after a user action. Open() builds the dialog on host_, attaches it and wraps
// it in a DialogView; a test then acts on widgets and reads the outcome from Controls(). Stored
// settings have to be in host_ before Open(), as the first test does. The Esc test goes without
// Open() and lets the installed Ui() run the dialog modally.
class MainDialogView : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    setenv("VANTORPRINT_MEASURE", "us", 1);
    // SetUi hands back the services it replaces; previous_ owns them until TearDown puts them
    // back.
    previous_ = SetUi(std::make_unique<QtUi>());
  }
  // The view was built on the dialog and the dialog on host_, so they go in that order, while the
  // QtUi is still installed. The printer context is shared beyond this fixture: without the reset,
  // one test's printer would carry over into the next.
  void TearDown() override {
    view_.reset();
    dialog_.reset();
    SetUi(std::move(previous_));
    unsetenv("VANTORPRINT_MEASURE");
    CurrentPrinterContext() = PrinterContext{};
  }

  // Call it once per test: a second call would replace dialog_ while the old view_ was still built
  // on it.
  DialogView& Open() {
    dialog_ = std::make_unique<CPrintOptionsDlg>(host_);
    host_.Attach(*dialog_);
    view_ = std::make_unique<DialogView>(*dialog_);
    view_->Open();
    view_->show();
    return *view_;
  }
  ControlSet& Controls() { return dialog_->Controls(); }

  // The visible model row (combo or check) whose label reads `label`.
  int RowWithLabel(const std::string& label) {
    // Combo and label ids run in parallel: row 2 is combo kFirstComboId + 2 with its text in
    // kFirstLabelId + 2. A check row carries its own text. Hidden rows are passed over, and 0
    // means no match, so callers assert on it.
    for (int row = 0; row <= kLastComboId - kFirstComboId; ++row)
      if (Controls().IsVisible(kFirstComboId + row) && Controls().GetText(kFirstLabelId + row) == label)
        return kFirstComboId + row;
    for (int id = kFirstCheckId; id <= kLastCheckId; ++id)
      if (Controls().IsVisible(id) && Controls().GetText(id) == label) return id;
    return 0;
  }

  TestDialogHost host_;
  std::unique_ptr<UiServices> previous_;
  std::unique_ptr<CPrintOptionsDlg> dialog_;
  std::unique_ptr<DialogView> view_;
};

TEST_F(MainDialogView, OpensWithTheStoredChoices) {
  host_.stored = std::make_unique<DialogSettings>();
  host_.stored->channelName = kNetworkChannelName;
  host_.stored->modelName = kLumoName;
  host_.stored->scalePercent = 150;
  host_.stored->landscape = 1;
  DialogView& view = Open();

  EXPECT_EQ(qobject_cast<QComboBox*>(view.Widget(kModel))->currentText().toStdString(), kLumoName);
  EXPECT_EQ(qobject_cast<QComboBox*>(view.Widget(kChannel))->currentText().toStdString(), kNetworkChannelName);
  EXPECT_EQ(qobject_cast<QLineEdit*>(view.Widget(kScale))->text().toStdString(), "150");
  EXPECT_TRUE(qobject_cast<QCheckBox*>(view.Widget(kLandscape))->isChecked());
  EXPECT_EQ(view.windowTitle().toStdString(), "VantorPrint v1.2");
  EXPECT_TRUE(view.Widget(kPreview)->isVisibleTo(&view));
  ExpectWidgetsMatchControls(view);
}

TEST_F(MainDialogView, WidgetsFollowTheControlsAfterEveryAction) {
  DialogView& view = Open();
  ExpectWidgetsMatchControls(view);

  Choose(view, kModel, kLumoName);
  ExpectWidgetsMatchControls(view);
  EXPECT_EQ(Controls().GetText(kModel), kLumoName);

  // Another medium in the "Media Size:" row.
  const int media = RowWithLabel(LoadString(14));
  ASSERT_NE(media, 0);
  ASSERT_GT(Controls().GetCount(media), 1);
  // Takes entry 1 if entry 0 is current, otherwise entry 0, so the choice is a real change. This
  // needs the two entries asserted above.
  const std::string other = Controls().GetLBText(media, Controls().GetCurSel(media) == 0 ? 1 : 0);
  Choose(view, media, other);
  EXPECT_EQ(Controls().GetText(media), other);
  ExpectWidgetsMatchControls(view);

  // "Manual Feed", one of the Lumo's check rows.
  const int manualFeed = RowWithLabel("Manual Feed");
  ASSERT_NE(manualFeed, 0);
  // The starting state is read, not assumed; one click only has to flip it.
  const int before = Controls().GetCheck(manualFeed);
  Click(view.Widget(manualFeed));
  EXPECT_NE(Controls().GetCheck(manualFeed), before);
  ExpectWidgetsMatchControls(view);

  Click(view.Widget(kLandscape));
  EXPECT_EQ(Controls().GetCheck(kLandscape), 1);
  ExpectWidgetsMatchControls(view);

  Click(view.Widget(kScaleToFit));
  EXPECT_EQ(Controls().GetCheck(kScaleToFit), 1);
  EXPECT_FALSE(view.Widget(kScale)->isEnabled());
  ExpectWidgetsMatchControls(view);
}

TEST_F(MainDialogView, PrintWithNoCopiesShowsTheRangeMessageAndStaysOpen) {
  DialogView& view = Open();
  // The edit accepts 0, one below the allowed range, because the range is checked on Print and not
  // while typing.
  TypeInto(view.Widget(kCopies), "0");
  EXPECT_EQ(Controls().GetText(kCopies), "0");

  // The robot has to exist before the click, which does not return until the modal message has
  // been answered.
  ModalRobot robot;
  Click(view.Widget(IDOK));

  ASSERT_EQ(robot.Messages().size(), 1u);
  EXPECT_EQ(robot.Messages()[0].text, LoadString(kStrCopiesRange) + "\nAllowed values: 1 to 1000.");
  EXPECT_FALSE(dialog_->IsEnded());
  EXPECT_TRUE(view.isVisible());
  // The refused 0 has been replaced by 1, the lower limit.
  EXPECT_EQ(Controls().GetText(kCopies), "1");
  ExpectWidgetsMatchControls(view);
}

TEST_F(MainDialogView, CopiesAndScaleTakeDigitsOnly) {
  DialogView& view = Open();
  for (int id : {kCopies, kScale}) {
    auto* edit = qobject_cast<QLineEdit*>(view.Widget(id));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // With the old text selected, the first digit replaces it; otherwise the result would be mixed
    // with the initial value.
    edit->selectAll();
    // Keys go in one by one, so the x, the comma and the percent sign are dropped singly and 125
    // remains.
    QTest::keyClicks(edit, "1x2,5%");
    EXPECT_EQ(Controls().GetText(id), "125") << id;
  }
}

TEST_F(MainDialogView, FocusAndTabFollowTheTemplate) {
  DialogView& view = Open();
  EXPECT_EQ(view.focusWidget(), view.Widget(kChannel));
  // Qt's focus chain also holds widgets that Tab passes over, so the walk skips those that are
  // disabled, hidden or without Qt::TabFocus.
  auto nextTabStop = [&](int id) {
    QWidget* next = view.Widget(id)->nextInFocusChain();
    while (next && !(next->isEnabled() && next->isVisibleTo(&view) && (next->focusPolicy() & Qt::TabFocus)))
      next = next->nextInFocusChain();
    return next;
  };
  EXPECT_EQ(nextTabStop(kChannel), view.Widget(kPort));
  EXPECT_EQ(nextTabStop(kPort), view.Widget(kModel));
  EXPECT_EQ(nextTabStop(kCopies), view.Widget(kScale));
}

TEST_F(MainDialogView, TheStatusPictureShowsItsBitmap) {
  DialogView& view = Open();
  auto* picture = qobject_cast<QLabel*>(view.Widget(kStatusPicture));
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->pixmap().isNull());
  EXPECT_TRUE(picture->isVisibleTo(&view));
}

TEST_F(MainDialogView, EscCancelsAModalRun) {
  dialog_ = std::make_unique<CPrintOptionsDlg>(host_);
  host_.Attach(*dialog_);
  ModalRobot robot;
  // Queued before RunModal, which blocks until the dialog ends.
  robot.OnDialog([](DialogView& view) { QTest::keyClick(&view, Qt::Key_Escape); });
  EXPECT_EQ(Ui().RunModal(*dialog_), IDCANCEL);
  // No step left means the Esc was really sent, so IDCANCEL came from it.
  EXPECT_FALSE(robot.StepsLeft());
}

}  // namespace
}  // namespace vantor::test
