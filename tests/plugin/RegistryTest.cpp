// The registries as the dialog uses them: names in the map's order, the channel list with
// TCP/IP in front, selection by name, the port list and its combo box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Resources.h"
#include "tests/plugin/JobFixture.h"

namespace vantor::test {
namespace {

// Checks how the app lists and selects channels, models and ports by name. SetUp gives each test
// registries built around a headless dialog, whose combo 1002 receives the port list. Selecting a
// channel makes it current, and FillPorts then works on that current channel, so the selection has
// to come first. The chosen port is held both in the caller's string and in the channel, and the
// tests compare the two.
class Registry : public JobFixture {
 protected:
  void SetUp() override {
    JobFixture::SetUp();
    dialog = std::make_unique<ModelTestDialog>();
    dialog->Controls().Add(1002, ControlKind::Combo);
    app->BuildRegistries(dialog.get());
  }
  std::unique_ptr<ModelTestDialog> dialog;
};

TEST_F(Registry, ListsChannelsWithTcpIpFirstAndCountsEveryEntry) {
  // The stale entry shows that the list is replaced, not appended to; the same goes for the models
  // below.
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(app->GetChannelNames(names), 4);
  EXPECT_EQ(names, (std::vector<std::string>{"TCP/IP", "PostScript File", "Printer Driver", "Local Port"}));
  std::vector<std::string> models{"stale"};
  app->GetModelNames(models);
  EXPECT_EQ(models.size(), app->Models().GetCount());
  EXPECT_EQ(models, app->Models().KeysInOrder());
  // The default model is given as a string id, so its loaded text must match a registered key
  // exactly.
  EXPECT_NE(app->Models().Lookup(LoadString(app->GetDefaultModelNameId())), nullptr);
}

TEST_F(Registry, SelectionByNameKeepsTheCurrentObjectForUnknownNames) {
  CBaseOutput* file = app->SelectChannel("PostScript File");
  ASSERT_NE(file, nullptr);
  // An unknown name returns the object already current, not null, so a non-null result doesn't
  // prove that the name was found.
  EXPECT_EQ(app->SelectChannel("No Such Channel"), file);
  CBasePrinter* lumo = app->SelectModel(*dialog, "Vantor Lumo");
  ASSERT_NE(lumo, nullptr);
  EXPECT_EQ(app->SelectModel(*dialog, "Vantor Nothing"), lumo);
  // Freeing also resets both current pointers, which would otherwise outlive their entries. The
  // local file and lumo must not be used after this.
  app->FreeRegistries();
  EXPECT_EQ(app->CurrentChannel(), nullptr);
  EXPECT_EQ(app->CurrentModel(), nullptr);
  EXPECT_EQ(app->Channels().GetCount(), 0u);
}

TEST_F(Registry, FillPortsRefillsTheComboAndKeepsOrDefaultsThePort) {
  const std::string ascii = LoadString(3), binary = LoadString(28);
  const struct {
    const char* name;
    std::string selected;
    std::string expected;
  } cases[] = {{"nothing chosen yet: the first port", "", ascii}, {"a chosen port stays", binary, binary}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CBaseOutput* file = app->SelectChannel("PostScript File");
    // Both rounds share one channel object, so its port is set anew each time. With "" FillPorts
    // picks the first entry, the ASCII one, and IsAscii gives 1; with the binary port it keeps the
    // choice and gives 0.
    file->SetPort(c.selected.c_str());
    dialog->Controls().AddString(1002, "left over");
    std::string port = "stale";
    app->FillPorts(dialog->Controls(), 1002, port);
    EXPECT_EQ(dialog->Items(1002), (std::vector<std::string>{ascii, binary}));
    EXPECT_EQ(port, c.expected);
    EXPECT_EQ(file->SelectedPort(), c.expected);
    EXPECT_EQ(file->IsAscii(), c.expected == ascii ? 1 : 0);
  }
  std::vector<std::string> ports;
  app->GetPortsOf("PostScript File", ports);
  EXPECT_EQ(ports, (std::vector<std::string>{ascii, binary}));
  // The vector still holds two ports from the call before, so an empty result proves that an
  // unknown channel clears it.
  app->GetPortsOf("No Such Channel", ports);
  EXPECT_TRUE(ports.empty());
}

TEST_F(Registry, TheNetworkChannelWithNoPrinterHasNoPortRatherThanTheSeparator) {
  CBaseOutput* network = app->SelectChannel("TCP/IP");
  ASSERT_NE(network, nullptr);
  std::string port = "stale";
  app->FillPorts(dialog->Controls(), 1002, port);
  ASSERT_FALSE(dialog->Items(1002).empty());  // the separator line and "Add/Edit Printers"
  // The file channel's fallback to the first entry must not apply here: the combo has lines, but
  // none of them names a printer, so the port becomes empty.
  EXPECT_EQ(port, "");
  EXPECT_EQ(network->SelectedPort(), "");
}

}  // namespace
}  // namespace vantor::test
