// The setting of the Estra, Iver and Kelto tests: the Lumo/Talmer setting (built-in profile
// families only, a chosen image mode, a headless dialog a test drives as a user would), plus a
// private configuration folder for the ".inl" custom-size file and a scripted user interface
// that records the message boxes.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/Resources.h"
#include "framework/ScriptedUi.h"
#include "framework/UiServices.h"
#include "printers/BasePrinter.h"
#include "printers/Fragments.h"
#include "tests/models/LumoTalmerFixture.h"
#include "tests/support/TestSupport.h"

namespace vantor::test {

// Controls of the custom size.
constexpr int kCustomWidthEdit = 1055;
constexpr int kCustomHeightEdit = 1056;

// One expected fragment: its id and the value that fills its "!1" marker, if any.
struct Frag {
  int id;
  const char* value = nullptr;
};

// The fragments' texts as the model's emitters append them, in order.
inline std::string ExpectedSetup(const std::vector<Frag>& fragments) {
  std::string text;
  for (const Frag& f : fragments) AppendFragment(text, f.id, f.value);
  return text;
}

using Stored = std::vector<std::pair<int, std::string>>;  // row -> text from the settings file

class CustomModelTest : public LumoTalmerTest {
 protected:
  void SetUp() override {
    LumoTalmerTest::SetUp();
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) savedConfig_ = old;
    configDir_ = MakeTempDir("inl");
    setenv("XDG_CONFIG_HOME", configDir_.c_str(), 1);
    auto ui = std::make_unique<ScriptedUi>();
    ui->SetEcho(false);
    ui_ = ui.get();
    previousUi_ = SetUi(std::move(ui));
    OpenDatabase();
  }
  void TearDown() override {
    SetUi(std::move(previousUi_));
    if (savedConfig_)
      setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    LumoTalmerTest::TearDown();
  }

  // The model shown in the dialog with `stored` choices, then changed by the user.
  void Show(CBasePrinter& model, const Stored& stored, const std::vector<Change>& changes) {
    for (const auto& [row, text] : stored) model.m_strChoice[row] = text;
    model.InitDialogOptions();
    ApplyAll(model, changes);
  }

  void SetCustomTexts(const std::string& width, const std::string& height) {
    dialog_.Controls().SetText(kCustomWidthEdit, width);
    dialog_.Controls().SetText(kCustomHeightEdit, height);
  }

  // Ids of the message boxes shown so far, by their text (each followed by the allowed values).
  std::vector<int> MessageIds() const {
    std::vector<int> ids;
    for (const ScriptedMessage& m : ui_->Messages())
      for (int id : {148, 149})
        if (m.text.rfind(LoadString(id) + "\nAllowed values: ", 0) == 0) ids.push_back(id);
    return ids;
  }
  size_t MessageCount() const { return ui_->Messages().size(); }

  std::string configDir_;
  ScriptedUi* ui_ = nullptr;

 private:
  std::optional<std::string> savedConfig_;
  std::unique_ptr<UiServices> previousUi_;
};

}  // namespace vantor::test
