// What the Jorra, Cordo, Delma, Fenno and Galio tests share, on top of the models' common
// setting (tests/models/LumoTalmerFixture.h: private profile folder, image mode, headless dialog
// and user actions): the page setup a test expects, written as the fragment list a person reads
// in the model's description, and the control states it expects after the user's actions.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "printers/BasePrinter.h"
#include "printers/Fragments.h"
#include "profiles/ProfileDatabase.h"
#include "tests/models/LumoTalmerFixture.h"
#include "tests/models/ModelTestDialog.h"

namespace vantor::test {

// One entry of an expected page setup: a fragment (with the value of its "!1" marker), or the
// PostScript of the chosen colour-correction profile.
struct Emitted {
  int id;
  const char* value = nullptr;
};
constexpr int kProfilePostScript = -1;
inline const Emitted kProfile{kProfilePostScript};

// The setup `entries` stand for, the profile being `profile` of `family`. A profile that the
// family lacks (or whose PostScript is empty) fails the test: the case would prove nothing.
inline std::string ExpectedSetup(const std::string& family, const std::string& profile,
                                 const std::vector<Emitted>& entries) {
  std::string text;
  for (const Emitted& entry : entries) {
    if (entry.id != kProfilePostScript) {
      AppendFragment(text, entry.id, entry.value);
      continue;
    }
    const CProfile* found = GetProfileFromFamily(family.c_str(), profile.c_str());
    if (!found || found->GetPostScript().empty()) {
      ADD_FAILURE() << "family " << family << " has no PostScript for profile " << profile;
      continue;
    }
    text += found->GetPostScript();
  }
  return text;
}

// A page-setup case: the image mode the dialog opens with, what the user changes, and the
// setup the model then builds.
struct SetupCase {
  const char* name;
  int16_t imageMode;
  std::vector<Change> changes;
  std::vector<Emitted> expected;
};

// A control-state case: after the user's changes, the controls that are shown, hidden,
// enabled and disabled.
struct ControlCase {
  const char* name;
  int16_t imageMode;
  std::vector<Change> changes;
  std::vector<int> shown;
  std::vector<int> hidden;
  std::vector<int> enabled;
  std::vector<int> disabled;
};

// Cases print as their names in test failures.
inline void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }
inline void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

// The page box and the imageable box of medium `name`, in portrait, as the prolog reads them.
struct MediaBoxes {
  MediaBox page{};
  MediaBox imageable{};
};
inline MediaBoxes BoxesOf(CBasePrinter& model, const std::string& name) {
  model.m_strChoice[0] = name;
  MediaBoxes boxes;
  model.GetPageBox(boxes.page, false);
  model.GetImageableBox(boxes.imageable, false);
  return boxes;
}

class ModelsATest : public LumoTalmerTest {
 protected:
  // Shows `model` in the dialog, as the registry does when it becomes current, in the image
  // mode of the case, then applies the user's changes.
  void ShowAndChange(CBasePrinter& model, int16_t imageMode, const std::vector<Change>& changes) {
    SetImageMode(imageMode);
    model.InitDialogOptions();
    ApplyAll(model, changes);
  }

  void ExpectSetup(CBasePrinter& model, const SetupCase& c) {
    SCOPED_TRACE(c.name);
    ShowAndChange(model, c.imageMode, c.changes);
    if (HasFatalFailure()) return;
    model.BuildPageSetup();
    EXPECT_EQ(model.GetPageSetup(), ExpectedSetup(model.GetDisplayName(), model.m_strChoice[1], c.expected));
  }

  void ExpectControls(CBasePrinter& model, const ControlCase& c) {
    SCOPED_TRACE(c.name);
    ShowAndChange(model, c.imageMode, c.changes);
    if (HasFatalFailure()) return;
    for (int id : c.shown) EXPECT_TRUE(dialog_.Visible(id)) << "control " << id << " hidden";
    for (int id : c.hidden) EXPECT_FALSE(dialog_.Visible(id)) << "control " << id << " shown";
    for (int id : c.enabled) EXPECT_TRUE(dialog_.Enabled(id)) << "control " << id << " disabled";
    for (int id : c.disabled) EXPECT_FALSE(dialog_.Enabled(id)) << "control " << id << " enabled";
  }
};

}  // namespace vantor::test
