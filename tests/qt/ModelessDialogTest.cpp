// The progress dialog shown modeless: Esc raises the job's abort flag and is reported once.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "output/ProgressDlg.h"
#include "tests/qt/QtTestSupport.h"
#include "ui/qt/QtUi.h"

namespace vantor::test {
namespace {

TEST(ProgressDialogView, EscRequestsTheAbortAndKeepsTheDialogUp) {
  TestApplication();
  QtUi ui;
  CProgressDlg progress;
  ui.ShowModeless(progress);
  DialogView* view = ui.ModelessView(progress);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(ui.IsEscapePending());

  progress.SetStatusText("Sending");  // through Ui(), not this view: the text stays in the controls
  ui.Refresh(progress);
  EXPECT_EQ(view->Widget(CProgressDlg::kStatusText)->property("text").toString().toStdString(), "Sending");

  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_EQ(progress.IsAbort(), 1);
  EXPECT_TRUE(view->isVisible());
  EXPECT_TRUE(ui.IsEscapePending());
  EXPECT_FALSE(ui.IsEscapePending());  // reported once

  ui.HideModeless(progress);
  EXPECT_EQ(ui.ModelessView(progress), nullptr);
}

}  // namespace
}  // namespace vantor::test
