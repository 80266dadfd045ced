#include "host/DialogScript.h"

#include <sstream>

namespace vantor::host {
namespace {

// Enough answers for every confirmation question one job can ask.
constexpr int kAnswerRepeats = 4;

void Answers(std::ostringstream& out, const std::optional<bool>& yes) {
  if (!yes) return;
  for (int i = 0; i < kAnswerRepeats; ++i) out << "answer " << (*yes ? "yes" : "no") << '\n';
}

}  // namespace

std::string PrintScript(const PrintRequest& p) {
  std::ostringstream out;
  if (p.connectTimeout) out << "connect-timeout " << *p.connectTimeout << '\n';
  // The channel first (it refills the ports), then the model (it brings its rows).
  // --output names a file, so without a channel of its own the job goes to the file channel.
  if (p.channel) out << "select " << control::kChannel << ' ' << *p.channel << '\n';
  else if (p.output) out << "select " << control::kChannel << ' ' << kFileChannel << '\n';
  if (p.port) out << "select " << control::kPort << ' ' << *p.port << '\n';
  if (p.model) out << "select " << control::kModel << ' ' << *p.model << '\n';
  for (const auto& [label, value] : p.options) out << "option " << label << ' ' << value << '\n';
  if (p.copies) out << "text " << control::kCopies << ' ' << *p.copies << '\n';
  // The scale before "Scale to Fit": the fit check disables the scale edit, and it may be on
  // from the settings of the last job.
  if (p.scale) out << "check " << control::kFit << " 0\ntext " << control::kScale << ' ' << *p.scale << '\n';
  out << "check " << control::kLandscape << ' ' << (p.landscape ? 1 : 0) << '\n';
  out << "check " << control::kFit << ' ' << (p.fit ? 1 : 0) << '\n';
  out << "check " << control::kCenter << ' ' << (p.center ? 1 : 0) << '\n';
  out << "check " << control::kReplicate << ' ' << (p.replicate ? 1 : 0) << '\n';
  if (p.separation) out << "text " << control::kSeparation << ' ' << *p.separation << '\n';
  if (p.previewPng) out << "check " << control::kShowPreview << " 1\n";
  // Quoted: blanks around the name and a '#' in it are part of the file name.
  if (p.output) out << "save-as \"" << *p.output << "\"\n";
  Answers(out, p.answerYes);
  out << "press " << control::kPrint << '\n';
  return out.str();
}

std::string ListScript(const Command& command) {
  std::ostringstream out;
  switch (command.kind) {
    case CommandKind::ListOptions: out << "select " << control::kModel << ' ' << command.name << '\n'; break;
    case CommandKind::ListPorts: out << "select " << control::kChannel << ' ' << command.name << '\n'; break;
    default: break;
  }
  out << "dump\n";
  return out.str();
}

}  // namespace vantor::host
