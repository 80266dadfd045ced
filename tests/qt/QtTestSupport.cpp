/*
 * Drives Qt widgets as a user would and compares them with the control model behind a DialogView.
 * A zero-interval timer keeps ticking inside the nested event loop of a modal window, so a test
 * can queue answers and steps first, make the blocking call, and read the recorded messages
 * afterwards. Presses that close a window are queued, which lets the tick return before the window
 * goes. Failed lookups are reported as test failures.
 */
#include "tests/qt/QtTestSupport.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <set>

#include "ui/qt/QtText.h"

namespace vantor::test {

QApplication& TestApplication() {
  // QApplication keeps references to argc and argv, so they are static and outlive it; the object
  // itself is never deleted.
  static int argc = 1;
  static char name[] = "test_qt";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

struct ModalRobot::Impl {
  QTimer timer;
  // QPointer turns null when the window is destroyed, so a new window at the same address is not
  // taken for the old one.
  QPointer<QWidget> lastTop;  // the modal window handled last
};

ModalRobot::ModalRobot() : impl_(new Impl) {
  impl_->timer.setInterval(0);
  QObject::connect(&impl_->timer, &QTimer::timeout, [this] { Tick(); });
  impl_->timer.start();
}

ModalRobot::~ModalRobot() { delete impl_; }

void ModalRobot::Tick() {
  QWidget* modal = QApplication::activeModalWidget();
  // Returns without touching lastTop, so a later tick handles the window once it is visible.
  if (modal && !modal->isVisible()) return;
  // A window is handled each time it comes to the top: a dialog that stays open after a
  // message box gets the next dialog step.
  if (modal == impl_->lastTop) return;
  // Set before any step runs: a step may start a nested event loop, whose ticks would otherwise
  // handle this same window again.
  impl_->lastTop = modal;
  if (!modal) return;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    messages_.push_back({FromQString(box->windowTitle()), FromQString(box->text())});
    int answer = QMessageBox::Yes;
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    }
    QAbstractButton* button = box->button(static_cast<QMessageBox::StandardButton>(answer));
    // With no queued answer, a box holding only OK has no Yes button, so OK is pressed; failing
    // that, the first button.
    if (!button) button = box->button(QMessageBox::Ok);
    if (!button && !box->buttons().isEmpty()) button = box->buttons().front();
    ClickLater(button);
    return;
  }
  if (auto* view = dynamic_cast<DialogView*>(modal)) {
    if (steps_.empty()) {
      ADD_FAILURE() << "unexpected dialog " << view->Model().TemplateId();
      QMetaObject::invokeMethod(view, "reject", Qt::QueuedConnection);
      return;
    }
    auto step = std::move(steps_.front());
    // Popped before the call, so a dialog opened by this step gets the following one.
    steps_.pop_front();
    step(*view);
    return;
  }
  ADD_FAILURE() << "unexpected modal window " << modal->metaObject()->className();
  QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
}

void TypeInto(QWidget* widget, const std::string& text) {
  auto* edit = qobject_cast<QLineEdit*>(widget);
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  // Typing an empty string sends no keys; Backspace deletes the selected text instead.
  if (text.empty()) QTest::keyClick(edit, Qt::Key_Backspace);
  else QTest::keyClicks(edit, ToQString(text));
}

void Click(QWidget* widget) {
  auto* button = qobject_cast<QAbstractButton*>(widget);
  ASSERT_NE(button, nullptr);
  button->click();
}

void ClickLater(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  QMetaObject::invokeMethod(widget, "click", Qt::QueuedConnection);
}

void Choose(DialogView& view, int id, const std::string& text) {
  auto* combo = qobject_cast<QComboBox*>(view.Widget(id));
  ASSERT_NE(combo, nullptr) << id;
  ASSERT_TRUE(combo->isVisible()) << id;
  const int index = combo->findText(ToQString(text), Qt::MatchFixedString);
  ASSERT_GE(index, 0) << text;
  combo->setCurrentIndex(index);
  // setCurrentIndex does not emit activated, which Qt reserves for user choices, so it is emitted
  // here.
  emit combo->activated(index);
}

void ExpectWidgetsMatchControls(DialogView& view) {
  const ControlSet& controls = view.Model().Controls();
  for (const auto& [id, c] : controls.All()) {
    QWidget* widget = view.Widget(id);
    if (!widget) continue;
    SCOPED_TRACE("control " + std::to_string(id));
    EXPECT_EQ(widget->isVisibleTo(&view), c.visible);
    EXPECT_EQ(widget->isEnabled(), c.enabled);
    const QString text = ToQString(c.text);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      if (label->pixmap().isNull()) {
        EXPECT_EQ(label->text(), text);
      }
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
      EXPECT_EQ(check->text(), text);
      // 2 is partially checked, any other nonzero value checked, 0 unchecked.
      EXPECT_EQ(check->checkState(), c.check == 2 ? Qt::PartiallyChecked : c.check ? Qt::Checked : Qt::Unchecked);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      EXPECT_EQ(button->text(), text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      // The assertion leaves the function on a mismatch, which keeps the indexing below within
      // c.items.
      ASSERT_EQ(combo->count(), static_cast<int>(c.items.size()));
      for (int i = 0; i < combo->count(); ++i) EXPECT_EQ(combo->itemText(i), ToQString(c.items[i]));
      EXPECT_EQ(combo->currentIndex(), c.selection);
      if (c.selection >= 0) {
        EXPECT_EQ(combo->currentText(), ToQString(c.items[c.selection]));
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      EXPECT_EQ(edit->text(), text);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
      ASSERT_EQ(list->count(), static_cast<int>(c.items.size()));
      for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->item(i)->text(), ToQString(c.items[i]));
    }
  }
}

}  // namespace vantor::test
