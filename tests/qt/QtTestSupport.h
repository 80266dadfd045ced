// Helpers of the Qt view tests: the application object, a robot that answers the modal windows
// a handler opens (message boxes, nested dialogs), and the check that every widget shows what
// its control holds.
#pragma once
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "ui/qt/DialogView.h"

namespace vantor::test {

// The one QApplication of the test program (the offscreen platform comes from the test's
// environment).
QApplication& TestApplication();

struct SeenMessage {
  std::string caption;
  std::string text;
};

// Answers modal windows as they appear inside nested event loops. Message boxes are recorded
// and answered from the queue of answers (Yes or OK when it is empty); a dialog view is handed
// to the next dialog step (cancelled, and a failure recorded, when there is none) each time it
// comes to the top, so a dialog left open after a message box takes the following step.
class ModalRobot {
 public:
  ModalRobot();
  ~ModalRobot();
  // One of QMessageBox::Yes, No, Ok, Cancel for the next message box.
  void Answer(int standardButton) { answers_.push_back(standardButton); }
  void OnDialog(std::function<void(DialogView&)> step) { steps_.push_back(std::move(step)); }
  const std::vector<SeenMessage>& Messages() const { return messages_; }
  bool StepsLeft() const { return !steps_.empty(); }

 private:
  void Tick();
  struct Impl;
  Impl* impl_;
  std::deque<int> answers_;
  std::deque<std::function<void(DialogView&)>> steps_;
  std::vector<SeenMessage> messages_;
};

// Replaces an edit's text as a user's typing does (textEdited for every key).
void TypeInto(QWidget* edit, const std::string& text);
// Presses a button or toggles a check box as a click does; queued presses return at once, so a
// press that opens a modal window does not block the robot that answers it.
void Click(QWidget* button);
void ClickLater(QWidget* button);
// A user's choice of the combo entry `text` (exact, ignoring case).
void Choose(DialogView& view, int id, const std::string& text);

// Every widget of the view against its control: visibility, enabled state, texts, checks,
// items and selection.
void ExpectWidgetsMatchControls(DialogView& view);

}  // namespace vantor::test
