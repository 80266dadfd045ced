// The setting of the Lumo and Talmer tests: a private system folder whose colour-matching folder
// is empty (or holds the files a test writes), so the profile database has only the built-in
// families; the host image mode each test chooses; and a headless dialog on which a test picks
// entries and ticks check boxes as a user would.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "printers/BasePrinter.h"
#include "printers/PrinterContext.h"
#include "profiles/ProfileDatabase.h"
#include "tests/models/ModelTestDialog.h"
#include "tests/support/TestSupport.h"

namespace vantor::test {

// A user action: pick `text` in combo `id`, or set check box `id` to `state`.
struct Change {
  int id;
  std::string text;
  int state = 0;
};
inline Change Pick(int id, std::string text) { return {id, std::move(text), 0}; }
inline Change Tick(int id, int state) { return {id, {}, state}; }

class LumoTalmerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTempDir("models");
    setenv("VANTORPRINT_SYSTEM_DIR", root_.c_str(), 1);
    saved_ = CurrentPrinterContext();
    CurrentPrinterContext() = PrinterContext{};
  }
  void TearDown() override {
    if (opened_) ReleaseProfileDatabase();
    unsetenv("VANTORPRINT_SYSTEM_DIR");
    CurrentPrinterContext() = saved_;
  }

  void UseProfileFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, bytes] : files) WriteFileOrDie(root_ + "/VNTRMTCH/" + name, bytes);
  }
  void OpenDatabase() {
    AcquireProfileDatabase();
    opened_ = true;
  }
  void SetImageMode(int16_t mode) { CurrentPrinterContext().nImageMode = mode; }

  // What the dialog does on a user's action: the combo's selection (or the check) changes,
  // then the model is told. A pick of an entry the combo does not offer fails the test.
  void Apply(CBasePrinter& model, const Change& change) {
    ControlSet& controls = dialog_.Controls();
    ControlState* state = dialog_.State(change.id);
    if (change.id >= kFirstCheckId && change.id <= kLastCheckId) {
      controls.SetCheck(change.id, change.state);
      model.SetCheckValue(change.id, state, change.state);
      return;
    }
    const int index = controls.FindStringExact(change.id, -1, change.text);
    ASSERT_NE(index, ControlSet::kError) << "combo " << change.id << " does not offer " << change.text;
    controls.SetCurSel(change.id, index);
    model.SetComboValue(change.id, state, controls.GetLBText(change.id, index));
  }
  void ApplyAll(CBasePrinter& model, const std::vector<Change>& changes) {
    for (const Change& change : changes) {
      Apply(model, change);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

  ModelTestDialog dialog_;
  std::string root_;
  bool opened_ = false;
  PrinterContext saved_;
};

}  // namespace vantor::test
