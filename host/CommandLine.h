// The command line of `vantorprint`, parsed into a Command:
//   print IMAGE [options]
//   proof IMAGE [options] --png PROOF.png [--dpi N] [--timeout SECONDS]
//   list models | channels | options MODEL | ports CHANNEL | profiles [FAMILY]
//   printers list | add NAME ADDRESS | remove NAME
//   about
//   help [MODEL]
// Options follow the habits of lp; --plugin PATH may go with any command.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vantor::host {

// A command line that cannot be run: the message says what is wrong; the caller adds the usage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class CommandKind {
  Help,
  Print,
  Proof,
  ListModels,
  ListChannels,
  ListOptions,
  ListPorts,
  ListProfiles,
  PrintersList,
  PrintersAdd,
  PrintersRemove,
  About,
  HelpPage,  // help MODEL: where the model's help page is
};

struct PrintRequest {
  std::string image;
  std::optional<std::string> model, channel, port, output;
  std::vector<std::pair<std::string, std::string>> options;  // label, value
  std::optional<std::string> copies, scale, separation;       // checked numbers, as typed
  std::optional<std::pair<std::string, std::string>> customSize;  // width, height, as typed
  bool landscape = false, fit = false, center = false, replicate = false;
  bool dialog = false;              // show the dialog instead of running headless
  std::optional<bool> answerYes;    // --yes / --no
  std::optional<std::string> previewPng;
  // The file the file channel writes when the command names none: IMAGE-NAME.ps in the working
  // folder (set by the print command, not by the command line).
  std::optional<std::string> defaultOutput;
  // proof: where the sheet goes, its resolution and Ghostscript's time limit.
  std::optional<std::string> proofPng;
  std::optional<int> proofDpi;
  std::optional<int> proofTimeout;
  std::optional<std::string> connectTimeout;  // seconds a network printer is waited for
  int page = 0;               // --page N of a multi-page file; 0: not given
  bool noAutorotate = false;  // print the pixels as stored, ignoring the orientation tag
};

struct Command {
  CommandKind kind = CommandKind::Help;
  PrintRequest print;
  std::string name;     // MODEL, CHANNEL, FAMILY or printer NAME
  std::string address;  // printers add
  std::optional<bool> answerYes;  // --yes / --no for the printers commands
  std::optional<std::string> pluginPath;
};

// `args` excludes the program name. Throws UsageError.
Command ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace vantor::host
