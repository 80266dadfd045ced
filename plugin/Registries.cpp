// The registries of output channels and printer models, and the selection and listing
// operations the main dialog uses.
#include <new>

#include "framework/ControlSet.h"
#include "framework/Dialog.h"
#include "framework/Resources.h"
#include "framework/Trace.h"
#include "output/BaseOutput.h"
#include "platform/Platform.h"
#include "plugin/PrintPlugInApp.h"
#include "plugin/RegistryTables.h"
#include "printers/BasePrinter.h"
#include "printers/OptionRows.h"

namespace vantor {
namespace {

constexpr int kIdsTcpIp = 5;  // "TCP/IP": listed first, and only when the system has TCP/IP

// Makes one object of a registry class; a class whose object cannot be made is left out.
template <class Make>
auto TryMake(Make make) -> decltype(make()) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

constexpr int kIdsAddEditPrinters = 94;

// Separator lines ("-----") and "Add/Edit Printers" are entries of the port list, not ports.
bool IsPrintablePort(const std::string& port) {
  if (port.empty() || port.find_first_not_of('-') == std::string::npos) return false;
  return port != LoadString(kIdsAddEditPrinters);
}

}  // namespace

void CPrintPlugInApp::BuildRegistries(Dialog* owner) {
  ClearRegistries();
  for (const ChannelClass& c : ChannelClasses()) {
    std::unique_ptr<CBaseOutput> channel = TryMake(c.create);
    if (!channel) continue;
    const int nameId = channel->GetOutputNameId();
    m_channels.SetAt(LoadString(nameId), std::make_unique<ChannelEntry>(nameId, std::move(channel)));
  }
  for (const ModelClass& m : ModelClasses()) {
    std::unique_ptr<CBasePrinter> model = TryMake([&] { return m.create(owner); });
    if (!model) continue;
    const int nameId = model->GetDisplayNameId();
    m_models.SetAt(LoadString(nameId), std::make_unique<ModelEntry>(nameId, std::move(model)));
  }
}

void CPrintPlugInApp::FreeRegistries() {
  ClearRegistries();
  m_pRowEncoder.reset();
}

void CPrintPlugInApp::ClearRegistries() {
  m_pCurrentModel = nullptr;
  m_pCurrentChannel = nullptr;
  m_channels.RemoveAll();
  m_models.RemoveAll();
  m_loadedSettingsRecords.clear();  // they described these objects
}

CBaseOutput* CPrintPlugInApp::SelectChannel(const std::string& name) {
  if (const ChannelEntry* entry = m_channels.Lookup(name)) m_pCurrentChannel = entry->Object();
  return m_pCurrentChannel;
}

CBasePrinter* CPrintPlugInApp::SelectModel(Dialog& dialog, const std::string& name) {
  const ModelEntry* entry = m_models.Lookup(name);
  if (!entry || entry->Object() == m_pCurrentModel) return m_pCurrentModel;
  m_pCurrentModel = entry->Object();
  // The new model shows only the rows it creates.
  ControlSet& controls = dialog.Controls();
  auto hide = [&controls](int first, int last) {
    for (int id = first; id <= last; ++id)
      if (controls.Has(id)) controls.Show(id, false);
  };
  hide(kFirstComboId, kLastComboId);
  hide(kFirstCheckId, kLastCheckId);
  hide(kFirstLabelId, kLastLabelId);
  m_pCurrentModel->InitDialogOptions();
  return m_pCurrentModel;
}

void CPrintPlugInApp::GetModelNames(std::vector<std::string>& list) {
  list.clear();
  m_models.ForEach([&list](const std::string& name, const ModelEntry&) { list.push_back(name); });
}

int CPrintPlugInApp::GetChannelNames(std::vector<std::string>& list) {
  list.clear();
  const std::string tcpIp = LoadString(kIdsTcpIp);
  const bool tcpIpInstalled = platform::IsTcpIpInstalled();
  m_channels.ForEach([&](const std::string& name, const ChannelEntry& entry) {
    if (!entry.Object()->IsAvailable()) return;
    if (name == tcpIp) {
      if (tcpIpInstalled) list.insert(list.begin(), name);
      return;
    }
    list.push_back(name);
  });
  return static_cast<int>(m_channels.GetCount());
}

void CPrintPlugInApp::GetPortsOf(const std::string& channelName, std::vector<std::string>& list) {
  list.clear();
  if (const ChannelEntry* entry = m_channels.Lookup(channelName)) entry->Object()->GetPorts(list);
}

void CPrintPlugInApp::FillPorts(ControlSet& controls, int comboId, std::string& port) {
  std::vector<std::string> ports;
  if (m_pCurrentChannel) m_pCurrentChannel->GetPorts(ports);

  VTRACE("[FillPorts] Initial Combo Box count = %ld\n", static_cast<long>(controls.GetCount(comboId)));
  VTRACE("[FillPorts] Clearing Combo Box\n");
  controls.ResetContent(comboId);
  VTRACE("[FillPorts] Reset Combo Box count = %ld\n", static_cast<long>(controls.GetCount(comboId)));
  for (size_t i = 0; i < ports.size(); ++i) {
    controls.AddString(comboId, ports[i]);
    VTRACE("[FillPorts] #%ld %s\n", static_cast<long>(i), ports[i].c_str());
  }
  VTRACE("[FillPorts] Final Combo Box count = %ld\n", static_cast<long>(controls.GetCount(comboId)));

  port.clear();
  if (!m_pCurrentChannel) return;
  m_pCurrentChannel->GetSelectedPort(port);
  // A port the user never chose is the first real one: never the separator line or the entry
  // that opens the network printer list.
  if (port.empty() || !IsPrintablePort(port)) {
    port.clear();
    for (const std::string& candidate : ports)
      if (IsPrintablePort(candidate)) {
        port = candidate;
        break;
      }
  }
  m_pCurrentChannel->SetPort(port.c_str());
}

}  // namespace vantor
