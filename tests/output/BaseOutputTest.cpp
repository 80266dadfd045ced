// The channel interface shared by all channels: the settings record, the texts each channel
// supplies, the base open-error message and the progress dialog's abort flag.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/Archive.h"
#include "framework/Resources.h"
#include "output/BaseOutput.h"
#include "output/FileOutput.h"
#include "output/PortOutput.h"
#include "output/PrinterOutput.h"
#include "output/ProgressDlg.h"
#include "tests/output/RecordingUi.h"

namespace vantor {
namespace {

// Feeds hand-built settings records to channels through Serialize, then checks the base defaults,
// the texts of three concrete channels, the forced encoding and the progress dialog. Record writes
// the version, three strings and, if asked, the encoding flag at the end, so a test can build
// layouts that Serialize itself would not store. The strings have to stay in this order: it
// decides which value comes back as FileName, Port and SelectedPort. Tests that look at messages
// or Esc install a recording interface first and read what it captured.
std::string Record(uint16_t version, bool withAscii, int32_t ascii) {
  Archive ar;
  ar.WriteU16(version);
  ar.WriteString("/tmp/last.ps");
  ar.WriteString("Port A");
  ar.WriteString("Port B");
  if (withAscii) ar.WriteI32(ascii);
  return ar.Bytes();
}

TEST(BaseOutputRecord, StoresVersionThreeWithTheFourFields) {
  CBaseOutput channel;
  // Both values differ from what the loaded record holds: "lp0" and the default encoding 1 would
  // show up in the stored bytes if loading skipped a field.
  channel.SetPort("lp0");
  const std::string record = Record(3, true, 0);
  Archive load(record);
  channel.Serialize(load);
  Archive store;
  channel.Serialize(store);
  EXPECT_EQ(store.Bytes(), Record(3, true, 0));
}

// One load on top of a known encoding: initial is in force before the record under test is read,
// expected is what IsAscii gives afterwards.
struct VersionCase {
  uint16_t version;
  bool withAscii;
  int32_t stored;
  int initial;  // m_bAscii before loading, set through a version-3 record
  int expected;
};

class BaseOutputVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(BaseOutputVersions, OnlyVersionThreeAndLaterCarryTheEncoding) {
  const VersionCase& c = GetParam();
  CBaseOutput channel;
  const std::string setup = Record(3, true, c.initial);
  Archive first(setup);
  channel.Serialize(first);
  const std::string record = Record(c.version, c.withAscii, c.stored);
  Archive load(record);
  channel.Serialize(load);
  EXPECT_EQ(channel.IsAscii(), c.expected);
  // Reading to the exact end shows that the loader asks for the flag just when the version has
  // one. Reading it from a version-2 record would run past the end, and skipping it in version 3
  // would leave bytes over.
  EXPECT_TRUE(load.AtEnd());
  EXPECT_EQ(channel.FileName(), "/tmp/last.ps");
  EXPECT_EQ(channel.Port(), "Port A");
  EXPECT_EQ(channel.SelectedPort(), "Port B");
}

// The two version-2 rows differ only in initial (0 stays 0, 1 stays 1), which proves that an old
// record keeps the current encoding instead of resetting it. Version 7 is read like version 3: its
// stored 0 replaces 1.
INSTANTIATE_TEST_SUITE_P(Records, BaseOutputVersions,
                         ::testing::Values(VersionCase{1, false, 0, 1, 1}, VersionCase{2, false, 0, 0, 0},
                                           VersionCase{2, false, 0, 1, 1}, VersionCase{3, true, 0, 1, 0},
                                           VersionCase{3, true, 1, 0, 1}, VersionCase{7, true, 0, 1, 0}),
                         [](const auto& info) {
                           // Test names within a suite must be unique, and the index keeps them so
                           // even if two rows share version and initial value.
                           return "Version" + std::to_string(info.param.version) + "From" +
                                  std::to_string(info.param.initial) + "Case" + std::to_string(info.index);
                         });

TEST(BaseOutputRecord, TruncatedRecordThrowsAndLeavesTheChannelAsItWas) {
  CBaseOutput channel;
  channel.SetPort("kept");
  std::string bytes = Record(3, true, 0);
  // The cut hits the flag, the last item written, so the three strings are still readable. A
  // loader that assigned fields while reading would already have replaced "kept" with "Port A"
  // before the exception.
  bytes.resize(bytes.size() - 2);
  Archive load(bytes);
  EXPECT_THROW(channel.Serialize(load), ArchiveException);
  EXPECT_EQ(channel.Port(), "kept");
  EXPECT_EQ(channel.IsAscii(), 1);
}

TEST(BaseOutput, DefaultsAndPortSetting) {
  CBaseOutput channel;
  EXPECT_EQ(channel.IsOpen(), 0);
  EXPECT_EQ(channel.IsAscii(), 1);
  EXPECT_EQ(channel.IsAvailable(), 1);
  // The base class has no device behind it, so both ways of opening report failure with 0.
  EXPECT_EQ(channel.OpenOutput(), 0);
  EXPECT_EQ(channel.OpenDestination("x"), 0);
  EXPECT_EQ(channel.SetPort("LPT1:"), 1);
  std::string selected;
  channel.GetSelectedPort(selected);
  EXPECT_EQ(selected, "LPT1:");
  // One SetPort call fills both the selected port and Port(), although a record keeps them apart
  // as "Port B" and "Port A".
  EXPECT_EQ(channel.Port(), "LPT1:");
  EXPECT_TRUE(channel.Ports().empty());
}

TEST(BaseOutput, OpenErrorIsTheGenericWarning) {
  test::ScopedRecordingUi ui;
  CBaseOutput channel;
  channel.ReportOpenError();
  // ASSERT rather than EXPECT, because the next lines index the first message and must not run on
  // an empty list.
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "Could not open output device");
  EXPECT_EQ(ui->messages[0].caption, "Error");
  EXPECT_EQ(ui->messages[0].icon, MessageIcon::Warning);
}

// One row per concrete channel; the factory gives the test a fresh channel through the base
// pointer, so the virtual texts are what gets compared.
struct ChannelTexts {
  // Also becomes the test name, so it may hold only letters, digits and underscores.
  const char* what;
  std::function<std::unique_ptr<CBaseOutput>()> make;
  short nameId;
  const char* name;
  const char* portLabel;
  const char* action;
};

class ChannelTextTable : public ::testing::TestWithParam<ChannelTexts> {};

TEST_P(ChannelTextTable, NameLabelsAndButton) {
  const ChannelTexts& c = GetParam();
  auto channel = c.make();
  EXPECT_EQ(channel->GetOutputNameId(), c.nameId);
  EXPECT_EQ(channel->OutputName(), c.name);
  std::string label, action;
  channel->GetPortLabel(label);
  channel->GetActionLabel(action);
  EXPECT_EQ(label, c.portLabel);
  EXPECT_EQ(action, c.action);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelTextTable,
    ::testing::Values(
        ChannelTexts{"file", [] { return std::make_unique<CFileOutput>(); }, 2, "PostScript File", "File Format:",
                     "Save"},
        ChannelTexts{"port", [] { return std::make_unique<CPortOutput>(); }, 62, "Local Port", "Port Name:", "Print"},
        ChannelTexts{"spooler", [] { return std::make_unique<CPrinterOutput>(); }, 64, "Printer Driver",
                     "Printer Name:", "Print"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ChannelStrings, TheTcpIpNameAndItsLabelAreInTheTable) {
  EXPECT_EQ(LoadString(5), "TCP/IP");
  EXPECT_EQ(LoadString(8), "Printer Name:");
}

// The port and spooler channels always send ASCII85, whatever the settings said.
TEST(ChannelEncoding, SelectingAPortForcesAscii85) {
  std::vector<std::unique_ptr<CBaseOutput>> channels;
  channels.push_back(std::make_unique<CPortOutput>());
  channels.push_back(std::make_unique<CPrinterOutput>());
  for (auto& channel : channels) {
    EXPECT_EQ(channel->IsAscii(), 1);
    // Loading 0 first makes the final check meaningful: with the default of 1 still in place, a
    // SetPort that left the encoding alone would pass as well.
    const std::string record = Record(3, true, 0);
    Archive load(record);
    channel->Serialize(load);
    EXPECT_EQ(channel->IsAscii(), 0);
    channel->SetPort("somewhere");
    EXPECT_EQ(channel->IsAscii(), 1) << channel->OutputName();
  }
}

TEST(ProgressDialog, CancelOnlyRaisesTheAbortFlag) {
  CProgressDlg dlg;
  EXPECT_EQ(dlg.m_bAbort, 0);
  EXPECT_EQ(dlg.Template().caption, "VantorPrint");
  dlg.OnCommand(IDCANCEL, Notify::Clicked);
  EXPECT_EQ(dlg.m_bAbort, 1);
  // Cancel leaves the dialog open; the job that owns it has to notice the flag and stop.
  EXPECT_FALSE(dlg.IsEnded());
  dlg.SetAbort(0);
  EXPECT_EQ(dlg.IsAbort(), 0);
}

TEST(ProgressDialog, TemplateHasTheTextsAndTheStatusLine) {
  CProgressDlg dlg;
  std::vector<std::string> texts;
  // Collecting the texts first lets the checks ignore the order of the controls in the template.
  for (const auto& c : dlg.Template().controls) texts.push_back(c.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Printing in Progress..."), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Press ESC to Cancel"), texts.end());
  test::ScopedRecordingUi ui;
  dlg.SetStatusText("status: idle");
  EXPECT_EQ(dlg.Controls().GetText(CProgressDlg::kStatusText), "status: idle");
}

TEST(EscapeKey, ComesFromTheUserInterface) {
  test::ScopedRecordingUi ui;
  EXPECT_FALSE(IsEscapePending());
  // The value is a count of waiting key presses: the first query uses up the single Esc, so the
  // second finds none.
  ui->escapes = 1;
  EXPECT_TRUE(IsEscapePending());
  EXPECT_FALSE(IsEscapePending());
}

}  // namespace
}  // namespace vantor
