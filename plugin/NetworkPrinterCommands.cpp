// The network printer list edited without the print dialog, for the host's `printers`
// commands. An edit runs the printer list dialogs' own handlers (so a name is refused exactly
// as a user typing it would be told), and loads, changes and saves the settings file under its
// lock: printers added by several processes at once are all kept. Only the network channel's
// record changes; every other byte of the file stays as it was.
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "framework/Resources.h"
#include "framework/ScriptedUi.h"
#include "framework/UiServices.h"
#include "hostapi/ExportRecord.h"
#include "output/PrinterListDlg.h"
#include "output/PrinterListEntryDlg.h"
#include "output/SocketOutput.h"
#include "plugin/ExportModuleApp.h"
#include "plugin/PluginExports.h"
#include "plugin/SettingsFile.h"
#include "plugin/SettingsStore.h"

namespace vantor {
namespace {

constexpr int kIdsNetworkChannel = 5;  // "TCP/IP"

// The headless user of one command: messages to standard error, questions answered with the
// command's answer, and the entry dialog filled with the command's name and address.
class PrinterCommandUi : public ScriptedUi {
 public:
  PrinterCommandUi(std::string name, std::string address, bool confirm)
      : m_strName(std::move(name)), m_strAddress(std::move(address)) {
    SetDefaultAnswer(confirm ? IDYES : IDNO);
  }

  int RunModal(Dialog& dialog) override {
    dialog.Reopen();
    dialog.OnInitDialog();
    if (dialog.TemplateId() == CEditSocketPrinterDlg::kTemplateId) {
      dialog.Controls().SetText(CEditSocketPrinterDlg::kNameEdit, m_strName);
      dialog.OnCommand(CEditSocketPrinterDlg::kNameEdit, Notify::EditChange);
      dialog.Controls().SetText(CEditSocketPrinterDlg::kAddressEdit, m_strAddress);
      dialog.OnCommand(CEditSocketPrinterDlg::kAddressEdit, Notify::EditChange);
      // OK is pressed whatever its state, so a refused name is told, not silently ignored.
      dialog.OnOK();
    }
    if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
    return dialog.Result();
  }

 private:
  std::string m_strName;
  std::string m_strAddress;
};

// Installs the command's user interface for its lifetime.
class CommandUiScope {
 public:
  explicit CommandUiScope(std::unique_ptr<UiServices> ui) : m_pPrevious(SetUi(std::move(ui))) {}
  ~CommandUiScope() { SetUi(std::move(m_pPrevious)); }

 private:
  std::unique_ptr<UiServices> m_pPrevious;
};

// The settings as the commands see them: every object, read from the file when there is one.
struct LoadedList {
  ChannelRegistry channels;
  ModelRegistry models;
  DialogSettings settings;
  SettingsReadOutcome outcome;
  StoredSettings stored;
  CSocketOutput* socket = nullptr;
  int socketRecord = -1;  // the network channel's record among the records, in file order
};

// False (the user told) when the file is there but cannot be used.
bool LoadList(const std::string& path, LoadedList& list, bool forChange) {
  list.stored = ReadStoredSettings(path);
  if (list.stored.state == StoredSettings::State::Refused) {
    ShowMessage(list.stored.message + (forChange ? " The printer list was not changed." : ""));
    return false;
  }
  if (forChange && list.stored.state == StoredSettings::State::DoNotSave) {
    ShowMessage("The settings file " + path + " leads to a device, so nothing is saved to it: the printer list "
                "was not changed.");
    return false;
  }
  BuildSettingsRegistries(list.channels, list.models);
  int index = 0;
  list.channels.ForEach([&](const std::string&, const ChannelEntry& e) {
    if (auto* socket = dynamic_cast<CSocketOutput*>(e.Object())) {
      list.socket = socket;
      list.socketRecord = index;
    }
    ++index;
  });
  if (!list.socket) {
    ShowMessage("This build of the plug-in has no network channel.");
    return false;
  }
  if (list.stored.state != StoredSettings::State::Read) return true;
  list.outcome = ReadSettingsFile(list.stored.bytes, list.settings, list.channels, list.models);
  if (!list.outcome.damage.empty())
    ShowMessage("The settings file " + path + " is damaged (" + list.outcome.damage + ")." +
                (forChange ? " It is saved again with what could be read." : ""));
  return true;
}

// The file with the changed network record: spliced into the stored bytes when they read
// cleanly, else written whole from what was read (a fresh file selects the network channel, so
// that its record is read back).
std::string ChangedFile(LoadedList& list) {
  Archive record;
  list.socket->Serialize(record);
  const SettingsReadOutcome& o = list.outcome;
  if (list.stored.state == StoredSettings::State::Read && o.recordsRead && o.damage.empty()) {
    const std::size_t i = static_cast<std::size_t>(list.socketRecord);
    const std::size_t begin = i == 0 ? o.recordsBegin : o.recordEnds[i - 1];
    const std::size_t end = o.recordEnds[i];
    const std::string& bytes = list.stored.bytes;
    return bytes.substr(0, begin) + record.Bytes() + bytes.substr(end);
  }
  if (list.settings.channelName.empty()) list.settings.channelName = LoadString(kIdsNetworkChannel);
  return WriteSettingsFile(list.settings, list.channels, list.models);
}

// The listed printer a command means: the same bytes, else the only one that is the same name
// as the list sees it. -1 (the user told) when there is none or the name is ambiguous.
int FindPrinter(const std::vector<std::string>& names, const std::string& wanted) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == wanted) return static_cast<int>(i);
  int found = -1, count = 0;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (IsSamePrinterName(names[i], wanted)) found = static_cast<int>(i), ++count;
  if (count == 1) return found;
  if (count == 0) ShowMessage("There is no network printer named \"" + wanted + "\".");
  else ShowMessage("Several network printers are named like \"" + wanted + "\": give the name exactly as listed.");
  return -1;
}

int32_t EditPrinters(int32_t action, const std::string& name) {
  const std::string path = SettingsFilePath();
  SettingsLock lock(path);
  if (!lock.Held()) {
    ShowMessage("The printer list was not changed: " + lock.Error() + ".");
    return kPrintersRefused;
  }
  LoadedList list;
  if (!LoadList(path, list, true)) return kPrintersRefused;

  std::vector<std::string> names = list.socket->Names();
  std::vector<std::string> addresses = list.socket->Addresses();
  const std::size_t before = names.size();
  CSocketPrintersDlg dialog(names, addresses);
  dialog.Reopen();
  dialog.OnInitDialog();
  if (action == kPrinterAdd) {
    dialog.OnCommand(CSocketPrintersDlg::kAddButton, Notify::Clicked);
    if (dialog.Names().size() == before) return kPrintersRefused;  // the entry dialog said why
  } else {
    const int index = FindPrinter(dialog.Names(), name);
    if (index < 0) return kPrintersRefused;
    dialog.SetSelection({index});
    dialog.OnCommand(CSocketPrintersDlg::kRemoveButton, Notify::Clicked);
    if (dialog.Names().size() == before) return kPrintersRefused;  // the user said no
  }
  dialog.OnOK();
  list.socket->SetPrinters(names, addresses);

  std::string message;
  if (!ReplaceStoredSettings(path, ChangedFile(list), &message)) {
    ShowMessage(message);
    return kPrintersRefused;
  }
  return kPrintersDone;
}

}  // namespace
}  // namespace vantor

extern "C" VNTR_EXPORT int32_t VNTR_CALL ListNetworkPrinters(VPrinterEntryProc each, void* context) {
  using namespace vantor;
  static_assert(std::is_same_v<decltype(&ListNetworkPrinters), VListNetworkPrinters>,
                "ListNetworkPrinters must match the host's VListNetworkPrinters");
  try {
    CommandUiScope ui(std::make_unique<PrinterCommandUi>("", "", false));
    LoadedList list;
    if (!LoadList(SettingsFilePath(), list, false)) return kPrintersRefused;
    const std::vector<std::string>& names = list.socket->Names();
    const std::vector<std::string>& addresses = list.socket->Addresses();
    for (std::size_t i = 0; i < names.size() && each; ++i)
      each(names[i].data(), static_cast<uint32_t>(names[i].size()), addresses[i].data(),
           static_cast<uint32_t>(addresses[i].size()), context);
    return kPrintersDone;
  } catch (...) {
    ReportCaughtException();
    return kPrintersRefused;
  }
}

extern "C" VNTR_EXPORT int32_t VNTR_CALL EditNetworkPrinters(int32_t action, const char* name, const char* address,
                                                             int32_t confirm) {
  using namespace vantor;
  static_assert(std::is_same_v<decltype(&EditNetworkPrinters), VEditNetworkPrinters>,
                "EditNetworkPrinters must match the host's VEditNetworkPrinters");
  if (action != kPrinterAdd && action != kPrinterRemove) return kPrintersRefused;
  try {
    const std::string nameText = name ? name : "";
    const std::string addressText = address ? address : "";
    CommandUiScope ui(std::make_unique<PrinterCommandUi>(nameText, addressText, confirm != 0));
    return EditPrinters(action, nameText);
  } catch (...) {
    ReportCaughtException();
    return kPrintersRefused;
  }
}
