#include "host/DialogScript.h"

#include <strings.h>

#include <sstream>

namespace vantor::host {
namespace {

// Enough answers for every confirmation question one job can ask.
constexpr int kAnswerRepeats = 4;

void Answers(std::ostringstream& out, const std::optional<bool>& yes) {
  if (!yes) return;
  for (int i = 0; i < kAnswerRepeats; ++i) out << "answer " << (*yes ? "yes" : "no") << '\n';
}

void OpenPrinterList(std::ostringstream& out) {
  out << "select " << control::kChannel << ' ' << ScriptWord(kNetworkChannel) << '\n';
  out << "select " << control::kPort << ' ' << ScriptWord(kEditPrintersPort) << '\n';
}

// The job's choices: everything the command line sets, in the order the dialog needs them.
void JobChoices(std::ostringstream& out, const PrintRequest& p) {
  const auto Q = [](const std::string& text) { return ScriptWord(text); };
  if (p.connectTimeout) out << "connect-timeout " << *p.connectTimeout << '\n';
  // The channel first (it refills the ports), then the model (it brings its rows).
  // --output names a file, so without a channel of its own the job goes to the file channel.
  if (p.channel) out << "select " << control::kChannel << ' ' << Q(*p.channel) << '\n';
  else if (p.output) out << "select " << control::kChannel << ' ' << Q(kFileChannel) << '\n';
  if (p.port) out << "select " << control::kPort << ' ' << Q(*p.port) << '\n';
  if (p.model) out << "select " << control::kModel << ' ' << Q(*p.model) << '\n';
  bool mediaSizeGiven = false;
  for (const auto& [label, value] : p.options) {
    out << "option " << Q(label) << ' ' << Q(value) << '\n';
    mediaSizeGiven |= strcasecmp(label.c_str(), kMediaSizeLabel) == 0;
  }
  if (p.customSize) {
    // A custom size means the "Custom" medium unless the command chose one itself.
    if (!mediaSizeGiven) out << "option " << Q(kMediaSizeLabel) << ' ' << Q(kCustomMedium) << '\n';
    out << "text " << control::kCustomWidth << ' ' << Q(p.customSize->first) << '\n';
    out << "text " << control::kCustomHeight << ' ' << Q(p.customSize->second) << '\n';
  }
  if (p.copies) out << "text " << control::kCopies << ' ' << Q(*p.copies) << '\n';
  out << "check " << control::kLandscape << ' ' << (p.landscape ? 1 : 0) << '\n';
  // "Scale to Fit" off first: it gives the scale edit back (with the user's own scale, never a
  // fitted one), so --scale is taken whatever the last run left; then fit on when asked.
  out << "check " << control::kFit << " 0\n";
  if (p.scale) out << "text " << control::kScale << ' ' << Q(*p.scale) << '\n';
  if (p.fit) out << "check " << control::kFit << " 1\n";
  out << "check " << control::kCenter << ' ' << (p.center ? 1 : 0) << '\n';
  out << "check " << control::kReplicate << ' ' << (p.replicate ? 1 : 0) << '\n';
  if (p.separation) out << "text " << control::kSeparation << ' ' << Q(*p.separation) << '\n';
  if (p.previewPng) out << "check " << control::kShowPreview << " 1\n";
  if (p.output) out << "save-as " << Q(*p.output) << '\n';
  else if (p.defaultOutput) out << "save-as " << Q(*p.defaultOutput) << '\n';
  Answers(out, p.answerYes);
}

}  // namespace

std::string ScriptWord(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

std::string PrintScript(const PrintRequest& p) {
  std::ostringstream out;
  JobChoices(out, p);
  out << "press " << control::kPrint << '\n';
  return out.str();
}

std::string ProofScript(const PrintRequest& p, int dpi, int timeout, const std::string& sheetPath) {
  std::ostringstream out;
  JobChoices(out, p);
  out << "proof " << dpi << ' ' << timeout << ' ' << ScriptWord(sheetPath) << '\n';
  return out.str();
}

std::string ListScript(const Command& command) {
  std::ostringstream out;
  switch (command.kind) {
    case CommandKind::ListOptions:
    case CommandKind::HelpPage: out << "select " << control::kModel << ' ' << ScriptWord(command.name) << '\n'; break;
    case CommandKind::ListPorts: out << "select " << control::kChannel << ' ' << ScriptWord(command.name) << '\n'; break;
    default: break;
  }
  out << "dump\n";
  return out.str();
}

std::string HelpScript(const Command& command) {
  std::ostringstream out;
  if (strcasecmp(command.name.c_str(), kNetworkChannel) == 0) {
    OpenPrinterList(out);
    out << "press " << control::kAddPrinter << '\n';
    out << "press " << control::kHelp << '\n';
  } else {
    out << "select " << control::kModel << ' ' << ScriptWord(command.name) << '\n';
    out << "press " << control::kHelp << '\n';
  }
  return out.str();
}

}  // namespace vantor::host
