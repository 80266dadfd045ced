// The about box: what the user sees for the host's About selector.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "framework/ScriptedUi.h"
#include "plugin/AboutDlg.h"
#include "plugin/PluginExports.h"
#include "plugin/PrintPlugInApp.h"
#include "tests/plugin/RecordingUi.h"

namespace vantor {
namespace {

TEST(AboutBox, ShowsTheVersionThePublisherAndAnOkButton) {
  test::ScopedRecordingUi ui;
  CPrintPlugInApp app;
  // Preset to a filler so that the check below does not pass on a variable the call left alone.
  int16_t result = 0x5A5A;
  // No export record is passed: the about box has to work without one.
  DispatchHostCall(app, kSelectorAbout, nullptr, &result);
  EXPECT_EQ(result, kResultOk);

  ASSERT_EQ(ui->dialogs.size(), 1u);
  const test::RecordedDialog& about = ui->dialogs[0];
  EXPECT_EQ(about.templateId, 2003);
  EXPECT_EQ(about.caption, "About VantorPrint");
  EXPECT_EQ(about.controls.GetText(CAboutDlg::kVersionText), "VantorPrint v1.2");
  const auto& controls = about.controls.All();
  // The exact count makes a control added to the box fail here, not just a missing one.
  ASSERT_EQ(controls.size(), 3u);
  EXPECT_EQ(controls.at(-2).kind, ControlKind::Static);
  EXPECT_FALSE(controls.at(-2).text.empty()) << "the publisher line";
  EXPECT_EQ(controls.at(IDOK).kind, ControlKind::DefaultButton);
  EXPECT_EQ(controls.at(IDOK).text, "OK");

  // The version line is centred in the template.
  const CAboutDlg dialog;
  // Read from the dialog's own template, because the centring is checked there and not in the
  // recorded controls.
  const DialogTemplate& t = dialog.Template();
  ASSERT_FALSE(t.controls.empty());
  EXPECT_TRUE(t.controls[0].centered);
  EXPECT_EQ(t.controls[0].id, -1);
}

TEST(AboutBox, RunsFromAHandedOverScript) {
  // The interface is global to the process, so the previous one is kept and handed back at the end
  // for the tests that follow.
  auto previous = SetUi(std::make_unique<ScriptedUi>());
  CurrentScriptedUi()->SetEcho(false);
  std::ostringstream dumps;
  CurrentScriptedUi()->SetDumpStream(&dumps);

  // The first line writes out the dialog's contents and the second presses the control with id 1,
  // which closes the box. The dump count and the pending line count below show that both lines
  // were used.
  SetDialogScript("dump\npress 1\n");
  ScriptedUi* scripted = CurrentScriptedUi();
  ASSERT_NE(scripted, nullptr);
  EXPECT_TRUE(scripted->HasScript());
  CPrintPlugInApp app;
  int16_t result = 0x5A5A;
  DispatchHostCall(app, kSelectorAbout, nullptr, &result);
  EXPECT_EQ(result, kResultOk);
  ASSERT_EQ(scripted->Dumps().size(), 1u);
  EXPECT_NE(scripted->Dumps()[0].find("VantorPrint v1.2"), std::string::npos) << scripted->Dumps()[0];
  EXPECT_EQ(scripted->PendingLines(), 0u);

  // No script: interactive again, the used script does not linger.
  SetDialogScript(nullptr);
  ASSERT_NE(CurrentScriptedUi(), nullptr);
  EXPECT_FALSE(CurrentScriptedUi()->HasScript());
  SetUi(std::move(previous));
}

TEST(DialogScript, ReplacesAnotherUserInterfaceWithTheScriptedOne) {
  test::ScopedRecordingUi ui;
  // The interface in place is a recording one, so the script can only be held if the call swaps in
  // a scripted interface. No dialog runs, so the one command, even without a line end, stays
  // pending.
  SetDialogScript("press 1");
  ScriptedUi* scripted = CurrentScriptedUi();
  ASSERT_NE(scripted, nullptr);
  EXPECT_EQ(scripted->PendingLines(), 1u);
  // Restored by the scoped UI.
}

}  // namespace
}  // namespace vantor
