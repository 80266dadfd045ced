/*
 * Answers commands that question the plug-in instead of printing an image. There are two routes: a
 * scripted dialog run, whose output is captured from standard output and searched for the wanted
 * lines, and direct calls to functions looked up by name among the plug-in's exports. On the
 * scripted route the capture starts before the run and is finished before results are printed, and
 * whatever else the plug-in wrote is then put back on standard output. A scripted command that
 * does not find the lines it needs returns kExitFailed.
 */
#include "host/ListCommands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "host/DialogDump.h"
#include "host/DialogScript.h"
#include "host/ExitStatus.h"
#include "host/ExportSession.h"
#include "host/StdoutCapture.h"
#include "hostapi/ExportRecord.h"

namespace vantor::host {
namespace {

void Say(const std::string& message) { std::fprintf(stderr, "vantorprint: %s\n", message.c_str()); }

// The document the dialog describes while it is only asked questions: a white RGB page that
// no row is ever read from (the colour preview stays off).
class BlankImage : public ImageSource {
 public:
  BlankImage() : ImageSource("(no image)", MakeInfo()) {}

 protected:
  void ReadRow(int, int loPlane, int hiPlane, uint8_t* dest) override {
    // Both plane bounds are inclusive: planes 0 to 2 fill three planes' worth of bytes, 1 to 1
    // fills one.
    std::memset(dest, 255, Info().RowBytes(hiPlane - loPlane + 1));
  }

 private:
  // Static because it runs to build the base constructor's argument, before any part of the object
  // exists.
  static ImageInfo MakeInfo() {
    ImageInfo info;
    info.mode = kModeRGB;
    info.width = 720;
    info.height = 540;
    info.planes = 3;
    return info;
  }
};

// Runs the print dialog with `script` and returns the dialog states it dumped. Anything else
// the plug-in wrote to standard output is passed on.
std::vector<DumpedDialog> RunDialog(const PluginModule& plugin, const std::string& script) {
  // Declared before the session that is given it, so it is destroyed after the session.
  BlankImage image;
  ExportSession session(plugin, image, "VantorPrint", nullptr, nullptr);
  StdoutCapture capture;
  session.Run(script);
  std::string rest;
  // Finish comes before the first write to stdout below; text written earlier would land in the
  // capture.
  std::vector<DumpedDialog> dumps = ParseDialogDumps(capture.Finish(), &rest);
  std::fputs(rest.c_str(), stdout);
  return dumps;
}

// The first dump of dialog `id` wins if the script dumped it more than once; null if it was never
// dumped. The result points into `dumps`, so that vector must outlive it.
const DumpedDialog* FindDialog(const std::vector<DumpedDialog>& dumps, int id) {
  for (const DumpedDialog& d : dumps)
    if (d.dialog == id) return &d;
  return nullptr;
}

// A list's entries; for a port list only the ports (not the network list's own two entries).
void PrintItems(const DumpedControl& control, bool portsOnly) {
  for (const std::string& item : control.items)
    if (!portsOnly || (item != kEditPrintersPort && item != kPortListSeparator)) std::printf("%s\n", item.c_str());
}

void PrintOptions(const DumpedDialog& dialog) {
  // Combo and label of a row share the same offset i from their first ids. A row whose combo is
  // not in the dump is skipped; one that only lacks its label is printed with "?" as its name.
  for (int i = 0; control::kFirstRowCombo + i <= control::kLastRowCombo; ++i) {
    const DumpedControl* combo = dialog.Find(control::kFirstRowCombo + i);
    const DumpedControl* label = dialog.Find(control::kFirstRowLabel + i);
    if (!combo) continue;
    std::printf("%s = %s\n", label ? LabelText(label->text).c_str() : "?", combo->text.c_str());
    for (const std::string& item : combo->items) std::printf("    %s\n", item.c_str());
  }
  // A check box carries its own caption, so no label is looked up here.
  for (int id = control::kFirstRowCheck; id <= control::kLastRowCheck; ++id)
    if (const DumpedControl* check = dialog.Find(id))
      std::printf("%s = %s    (on|off)\n", LabelText(check->text).c_str(), check->check ? "on" : "off");
}

}  // namespace

int RunList(const Command& command, const PluginModule& plugin) {
  const std::vector<DumpedDialog> dumps = RunDialog(plugin, ListScript(command));
  const DumpedDialog* dialog = FindDialog(dumps, kMainDialog);
  if (!dialog) {
    Say("the plug-in's print dialog did not answer");
    return kExitFailed;
  }
  // Stays null both when the dialog lacks the control and for a kind without a case; either way
  // the message below is given. ListOptions returns from the switch because it spans many
  // controls, not one list.
  const DumpedControl* list = nullptr;
  switch (command.kind) {
    case CommandKind::ListModels: list = dialog->Find(control::kModel); break;
    case CommandKind::ListChannels: list = dialog->Find(control::kChannel); break;
    case CommandKind::ListPorts: list = dialog->Find(control::kPort); break;
    case CommandKind::ListOptions: PrintOptions(*dialog); return kExitPrinted;
    default: break;
  }
  if (!list) {
    Say("the print dialog shows no such list");
    return kExitFailed;
  }
  PrintItems(*list, command.kind == CommandKind::ListPorts);
  return kExitPrinted;
}

// The printer list is the plug-in's: it lists, adds and removes under its own rules and tells
// the user why it refused. Names and addresses pass as bytes with their lengths.
int RunPrinters(const Command& command, const PluginModule& plugin) {
  if (command.kind == CommandKind::PrintersList) {
    auto list = reinterpret_cast<VListNetworkPrinters>(plugin.Symbol("ListNetworkPrinters"));
    if (!list) {
      Say(plugin.Path() + " does not export ListNetworkPrinters");
      return kExitFailed;
    }
    // Captures nothing, which is what lets the lambda convert to a plain function pointer. Each
    // entry becomes one line, name and address separated by a tab.
    const VPrinterEntryProc print = [](const char* name, uint32_t nameLength, const char* address,
                                       uint32_t addressLength, void*) {
      std::fwrite(name, 1, nameLength, stdout);
      std::fputc('\t', stdout);
      std::fwrite(address, 1, addressLength, stdout);
      std::fputc('\n', stdout);
    };
    return list(print, nullptr) == kPrintersDone ? kExitPrinted : kExitFailed;
  }

  auto edit = reinterpret_cast<VEditNetworkPrinters>(plugin.Symbol("EditNetworkPrinters"));
  if (!edit) {
    Say(plugin.Path() + " does not export EditNetworkPrinters");
    return kExitFailed;
  }
  // Of the kinds that get this far, whatever is not PrintersAdd is carried out as a removal.
  const bool add = command.kind == CommandKind::PrintersAdd;
  // An address that does not resolve is kept after a question, unless --no; a removal is
  // confirmed unless --no.
  const int32_t confirm = command.answerYes.value_or(true) ? 1 : 0;
  if (edit(add ? kPrinterAdd : kPrinterRemove, command.name.c_str(), command.address.c_str(), confirm) ==
      kPrintersDone)
    return kExitPrinted;
  Say("the printer " + command.name + (add ? " was not added" : " was not removed"));
  return kExitFailed;
}

int RunAboutCommand(const PluginModule& plugin) {
  StdoutCapture capture;
  // The dump comes first, so the controls are written out before the button press.
  const int16_t result = RunAbout(plugin, "dump\npress 1\n");
  std::string rest;
  const std::vector<DumpedDialog> dumps = ParseDialogDumps(capture.Finish(), &rest);
  std::fputs(rest.c_str(), stdout);
  if (result != 0 || dumps.empty()) {
    Say("the plug-in's about box did not open");
    return kExitFailed;
  }
  // Template order: unnamed statics carry ids -1, -2, ... in the order they were laid out.
  std::vector<DumpedControl> lines;
  for (const DumpedControl& c : dumps.front().controls)
    if (c.kind == "static" && !c.text.empty()) lines.push_back(c);
  std::stable_sort(lines.begin(), lines.end(), [](const DumpedControl& a, const DumpedControl& b) {
    // Ids -1, -2 get the keys 1, 2, while an id of 5 gets 1000005, so the unnamed statics come
    // first in layout order and the others follow by rising id. Equal keys keep their dump order.
    return (a.id < 0 ? -a.id : 1000000 + a.id) < (b.id < 0 ? -b.id : 1000000 + b.id);
  });
  for (const DumpedControl& c : lines) std::printf("%s\n", c.text.c_str());
  return kExitPrinted;
}

int RunHelpPage(const Command& command, const PluginModule& plugin) {
  BlankImage image;
  ExportSession session(plugin, image, "VantorPrint", nullptr, nullptr);
  StdoutCapture capture;
  session.Run(HelpScript(command));
  std::string page;
  std::string output = capture.Finish(), rest;
  for (size_t start = 0; start < output.size();) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    // Only the first "help: " line with a path gives the page; later ones count as ordinary
    // output. A last line without a newline gains one in `rest`.
    if (line.rfind("help: ", 0) == 0 && page.empty()) page = line.substr(6);
    else rest += line + '\n';
    start = end + 1;
  }
  std::fputs(rest.c_str(), stdout);
  if (page.empty()) {
    Say("no help page for " + command.name);
    return kExitFailed;
  }
  const std::string missing = " (not installed)";
  // The size test keeps the subtraction from wrapping below zero. The suffix has 16 characters, so
  // "x.htm (not installed)", 21 long, is compared from position 5 and reported as "x.htm".
  if (page.size() > missing.size() && page.compare(page.size() - missing.size(), missing.size(), missing) == 0) {
    Say("the help page " + page.substr(0, page.size() - missing.size()) + " is not installed");
    return kExitFailed;
  }
  std::printf("%s\n", page.c_str());
  return kExitPrinted;
}

// The pointer types declared here must match the plug-in's exports exactly: the casts are
// unchecked, and a lookup by name says nothing about parameters.
int RunListProfiles(const Command& command, const PluginModule& plugin) {
  using Count = unsigned long (*)();
  using FamilyAt = void* (*)(unsigned long);
  using Name = const char* (*)(const void*);
  using ProfileCount = unsigned long (*)(void*);
  using ProfileAt = const void* (*)(void*, unsigned long);
  auto familyCount = reinterpret_cast<Count>(plugin.Symbol("FamilyCount"));
  auto familyAt = reinterpret_cast<FamilyAt>(plugin.Symbol("GetFamilyByIndex"));
  // Falls back to the mangled C++ name of vantor::GetFamilyByIndex(unsigned long) when there is no
  // plain C export.
  if (!familyAt) familyAt = reinterpret_cast<FamilyAt>(plugin.Symbol("_ZN6vantor16GetFamilyByIndexEm"));
  auto familyName = reinterpret_cast<Name>(plugin.Symbol("GetFamilyName"));
  auto profileName = reinterpret_cast<Name>(plugin.Symbol("GetProfileName"));
  if (!familyCount || !familyAt || !familyName || !profileName) {
    Say(plugin.Path() + " does not export the colour-profile queries");
    return kExitFailed;
  }
  const unsigned long families = familyCount();
  if (command.name.empty()) {
    for (unsigned long i = 0; i < families; ++i)
      if (void* family = familyAt(i)) std::printf("%s\n", familyName(family));
    return kExitPrinted;
  }
  void* family = nullptr;
  // Ignores case and stops at the first match; null families are passed over.
  for (unsigned long i = 0; i < families && !family; ++i) {
    void* f = familyAt(i);
    if (f && strcasecmp(familyName(f), command.name.c_str()) == 0) family = f;
  }
  if (!family) {
    Say("no profile family named " + command.name);
    return kExitFailed;
  }
  const struct {
    const char* kind;
    const char* count;
    const char* at;
  } lists[] = {{"default", "GetDefaultProfileCount", "GetDefaultProfileByIndex"},
               {"standard", "GetStandardProfileCount", "GetStandardProfileByIndex"},
               {"custom", "GetCustomProfileCount", "GetCustomProfileByIndex"}};
  for (const auto& list : lists) {
    auto count = reinterpret_cast<ProfileCount>(plugin.Symbol(list.count));
    auto at = reinterpret_cast<ProfileAt>(plugin.Symbol(list.at));
    // A kind whose two exports are not both present is left out of the listing without failing the
    // command.
    if (!count || !at) continue;
    for (unsigned long i = 0, n = count(family); i < n; ++i)
      if (const void* profile = at(family, i)) std::printf("%s\t(%s)\n", profileName(profile), list.kind);
  }
  return kExitPrinted;
}

}  // namespace vantor::host
