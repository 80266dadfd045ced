/*
 * Parses the command line into a Command, or throws UsageError with the text to show the user.
 * ParseCommandLine reads the options before the command word, then the word itself; Positionals
 * takes the rest, storing options in the Command as it meets them and returning the other words
 * for the command's branch to count and assign. One cursor, Arguments, moves through the words, so
 * an option that needs a value takes it before the next word is looked at. Values are checked for
 * form here and mostly kept as text.
 */
#include "host/CommandLine.h"

#include "host/ProofCommand.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

namespace vantor::host {
namespace {

// The automation script is line based: every value goes into it quoted, so it may hold blanks,
// quotes and '#', but not a line break.
void CheckScriptSafe(const std::string& what, const std::string& value) {
  // Either character is enough to refuse the value, since a lone '\r' counts as a line break as
  // well.
  if (value.find('\n') != std::string::npos || value.find('\r') != std::string::npos)
    throw UsageError(what + " must not contain a line break");
}

// "WxH" (also "W x H" and "W*H"): two positive decimals, in the dialog's unit.
std::pair<std::string, std::string> CheckCustomSize(const std::string& option, const std::string& text) {
  // The first separator splits the text: "8.5 x 11" becomes "8.5 " and " 11", which `number` trims
  // to "8.5" and "11". In "8x10x12" the second part is "10x12" and is refused.
  const size_t x = text.find_first_of("xX*");
  auto number = [&](std::string part) {
    const size_t first = part.find_first_not_of(' '), last = part.find_last_not_of(' ');
    part = first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
    char* end = nullptr;
    const double v = std::strtod(part.c_str(), &end);
    // strtod alone would accept "1e3", "+5" or "inf"; the character search limits the text to
    // digits and points. Text such as "1.2.3" fails because strtod stops early, and !(v > 0)
    // refuses zero.
    if (part.empty() || *end != '\0' || !(v > 0) || part.find_first_not_of("0123456789.") != std::string::npos)
      throw UsageError(option + " needs WIDTHxHEIGHT with two positive numbers (\"8.5x11\", or mm when metric), not '" +
                       text + "'");
    // The trimmed text is returned, not the number, so the digits stay as the user typed them.
    return part;
  };
  // Without a separator this call throws, as the empty text is refused. The next line therefore
  // never sees npos, where x + 1 would wrap to 0.
  if (x == std::string::npos) number("");
  return {number(text.substr(0, x)), number(text.substr(x + 1))};
}

std::string CheckWhole(const std::string& option, const std::string& text) {
  // Nine digits at most keeps the value within 999999999, which fits a 32-bit int, so callers can
  // use std::stoi on the result without overflow. A sign is refused too, as it is not a digit.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    throw UsageError(option + " needs a whole number, not '" + text + "'");
  return text;
}

std::string CheckDecimal(const std::string& option, const std::string& text) {
  // A decimal point whatever the locale, as the plug-in reads the same text.
  double v = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars must use up the whole text, so "1.5mm" fails. It also reads "inf" and "nan" as
  // numbers; the search for 'n' refuses both. An exponent such as "1e2" passes.
  if (text.empty() || end != text.data() + text.size() || ec != std::errc() || !(v >= 0) ||
      text.find_first_of("xXnN") != std::string::npos)
    throw UsageError(option + " needs a number of 0 or more, not '" + text + "'");
  return text;
}

// A forward-only cursor over the words, shared by reference among the functions below, so a word
// one of them takes is gone for the others. Peek and Take do not check for the end: call Done
// first.
class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& args) : args_(args) {}
  bool Done() const { return next_ >= args_.size(); }
  const std::string& Peek() const { return args_[next_]; }
  std::string Take() { return args_[next_++]; }

  // The value of option `name`: from "--name=value", "-Xvalue" or the next argument.
  std::string ValueOf(const std::string& name, const std::optional<std::string>& inline_value) {
    // A value in the same word wins even when empty: "--model=" yields "" and does not touch the
    // next word.
    if (inline_value) return *inline_value;
    if (Done()) throw UsageError(name + " needs a value");
    // The next word is taken whatever it looks like, so in "--copies -1" the value is "-1", which
    // CheckWhole then refuses, rather than a new option.
    return Take();
  }

 private:
  // Refers to the caller's list without copying it, so the list has to outlive the cursor.
  const std::vector<std::string>& args_;
  size_t next_ = 0;
};

// An absent value and an empty one differ: only the absent one lets ValueOf take the next word,
// and flags refuse even an empty one.
struct OptionWord {
  std::string name;                   // "--model" or "-m"
  std::optional<std::string> value;   // given in the same word
};

OptionWord SplitOption(const std::string& word) {
  if (word.rfind("--", 0) == 0) {
    const size_t eq = word.find('=');
    // Only the first '=' separates, so "--option=Media Size=A4" gives the name "--option" and the
    // value "Media Size=A4".
    if (eq == std::string::npos) return {word, std::nullopt};
    return {word.substr(0, eq), word.substr(eq + 1)};
  }
  // A short option is one letter with its value attached: "-n2" gives "-n" and "2". Short flags
  // therefore can't be bundled, and an '=' after the letter becomes part of the value.
  if (word.size() > 2) return {word.substr(0, 2), word.substr(2)};
  return {word, std::nullopt};
}

// A lone "-" counts as an ordinary word, not an option.
bool IsOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// Options every command takes. True when `option` was one of them.
bool TakeCommonOption(const OptionWord& option, Arguments& args, Command& command) {
  if (option.name == "--plugin") {
    command.pluginPath = args.ValueOf("--plugin", option.value);
    return true;
  }
  if (option.name == "--yes" || option.name == "--no") {
    if (option.value) throw UsageError(option.name + " takes no value");
    // The later of --yes and --no wins. Without either, answerYes keeps its initial state.
    command.answerYes = option.name == "--yes";
    return true;
  }
  // Nothing has been taken from `args` at this point, so the caller can still try the option
  // elsewhere.
  return false;
}

void TakePrintOption(const OptionWord& option, Arguments& args, Command& command) {
  // Results go straight into command.print. A repeated option replaces its earlier value, except
  // --option, which adds an entry each time.
  PrintRequest& p = command.print;
  const std::string& n = option.name;
  // For values that must fit on one script line; the message names both the setting and the
  // spelling the user chose, such as "the model (-m)".
  auto value = [&](const char* what) {
    std::string v = args.ValueOf(n, option.value);
    CheckScriptSafe(std::string(what) + " (" + n + ")", v);
    return v;
  };
  // Flags can only be switched on, so "--fit=no" is an error instead of being read as --fit.
  auto flag = [&](bool& target) {
    if (option.value) throw UsageError(n + " takes no value");
    target = true;
  };
  if (n == "-m" || n == "--model") p.model = value("the model");
  else if (n == "-c" || n == "--channel") p.channel = value("the channel");
  else if (n == "-p" || n == "--port") p.port = value("the port");
  else if (n == "--output") p.output = value("the output path");
  else if (n == "--preview-png") p.previewPng = args.ValueOf(n, option.value);
  else if (n == "--connect-timeout") p.connectTimeout = CheckWhole(n, args.ValueOf(n, option.value));
  else if (n == "-o" || n == "--option") {
    const std::string v = value("the option");
    // The label ends at the first '=', so a value may contain more of them. An empty value is
    // allowed ("Label="), an empty label is not.
    const size_t eq = v.find('=');
    if (eq == std::string::npos || eq == 0) throw UsageError(n + " needs LABEL=VALUE, not '" + v + "'");
    p.options.emplace_back(v.substr(0, eq), v.substr(eq + 1));
  } else if (n == "-n" || n == "--copies") p.copies = CheckWhole(n, args.ValueOf(n, option.value));
  else if (n == "--scale") {
    // One trailing percent sign is dropped, so "50%" and "50" both store "50"; "50%%" still fails
    // the digit check.
    std::string v = args.ValueOf(n, option.value);
    if (!v.empty() && v.back() == '%') v.pop_back();
    p.scale = CheckWhole(n, v);
  } else if (n == "--separation") p.separation = CheckDecimal(n, args.ValueOf(n, option.value));
  else if (n == "--custom-size") p.customSize = CheckCustomSize(n, args.ValueOf(n, option.value));
  else if (n == "--landscape") flag(p.landscape);
  else if (n == "--fit") flag(p.fit);
  else if (n == "--center" || n == "--centre") flag(p.center);
  else if (n == "--replicate") flag(p.replicate);
  else if (n == "--dialog") flag(p.dialog);
  else if (n == "--png") p.proofPng = args.ValueOf(n, option.value);  // used by the host only
  else if (n == "--dpi") p.proofDpi = std::stoi(CheckWhole(n, args.ValueOf(n, option.value)));
  else if (n == "--timeout") p.proofTimeout = std::stoi(CheckWhole(n, args.ValueOf(n, option.value)));
  else if (n == "--page") {
    // CheckWhole lets 0 and nine digits through; the next line narrows that to 1 to 999999. The
    // length counts leading zeros, so "0000001" is refused.
    const std::string v = CheckWhole(n, args.ValueOf(n, option.value));
    if (v.size() > 6 || std::stoi(v) < 1) throw UsageError(n + " needs a page number from 1, not '" + v + "'");
    p.page = std::stoi(v);
  } else if (n == "--no-autorotate") flag(p.noAutorotate);
  else throw UsageError("unknown option " + n + " for print");
}

// Takes all remaining words, so options may stand before, between or after the positional ones.
// With `printOptions` false, only the common options are accepted. Options are already stored in
// `command` when this returns, and the callers rely on that for their checks.
std::vector<std::string> Positionals(Arguments& args, Command& command, bool printOptions) {
  std::vector<std::string> words;
  bool onlyPositionals = false;
  while (!args.Done()) {
    const std::string word = args.Take();
    // Only the first "--" is dropped. In "-- -a.tif" the name becomes a positional word, and a
    // second "--" would be one as well.
    if (!onlyPositionals && word == "--") {
      onlyPositionals = true;
      continue;
    }
    if (onlyPositionals || !IsOption(word)) {
      words.push_back(word);
      continue;
    }
    const OptionWord option = SplitOption(word);
    if (TakeCommonOption(option, args, command)) continue;
    if (!printOptions) throw UsageError("unknown option " + option.name);
    TakePrintOption(option, args, command);
  }
  return words;
}

// `what` is the form of the command shown in the message. "printers add Lab" has one word where
// two are needed and reports "missing argument"; with too many, words[max] is the first surplus
// word.
void ExpectCount(const std::vector<std::string>& words, size_t min, size_t max, const std::string& what) {
  if (words.size() < min) throw UsageError(what + ": missing " + (min - words.size() == 1 ? "argument" : "arguments"));
  if (words.size() > max) throw UsageError(what + ": unexpected argument '" + words[max] + "'");
}

}  // namespace

Command ParseCommandLine(const std::vector<std::string>& argv) {
  Command command;
  Arguments args(argv);
  // Options before the command word: --plugin, --help.
  while (!args.Done() && IsOption(args.Peek())) {
    const std::string word = args.Take();
    // Ends parsing at once, ignoring any words that follow. The command keeps the kind it was
    // constructed with, just as "help" without a model does below. After a command word, --help is
    // an unknown option.
    if (word == "-h" || word == "--help") return command;
    if (!TakeCommonOption(SplitOption(word), args, command)) throw UsageError("unknown option " + word);
  }
  if (args.Done()) throw UsageError("no command given");
  const std::string verb = args.Take();

  if (verb == "help") {
    const std::vector<std::string> words = Positionals(args, command, false);
    ExpectCount(words, 0, 1, "help [MODEL]");
    if (!words.empty()) {
      command.kind = CommandKind::HelpPage;
      command.name = words[0];
      // Unlike the address of a network printer, this name is held to the script's one-line rule.
      CheckScriptSafe("the model", command.name);
    }
    return command;
  }
  if (verb == "about") {
    ExpectCount(Positionals(args, command, false), 0, 0, "about");
    command.kind = CommandKind::About;
    return command;
  }
  if (verb == "print") {
    const std::vector<std::string> words = Positionals(args, command, true);
    ExpectCount(words, 1, 1, "print IMAGE");
    command.kind = CommandKind::Print;
    command.print.image = words[0];
    // Copied only after Positionals has run, because --yes or --no may stand before the command
    // word or anywhere after it.
    command.print.answerYes = command.answerYes;
    // TakePrintOption serves both print and proof, so the options that belong to proof alone are
    // accepted there and have to be refused here.
    if (command.print.proofPng || command.print.proofDpi || command.print.proofTimeout)
      throw UsageError("--png, --dpi and --timeout belong to proof, not print");
    return command;
  }
  if (verb == "proof") {
    const std::vector<std::string> words = Positionals(args, command, true);
    ExpectCount(words, 1, 1, "proof IMAGE");
    PrintRequest& p = command.print;
    if (!p.proofPng) throw UsageError("proof needs --png PROOF.png");
    if (p.output || p.dialog) throw UsageError("proof writes no job file and shows no dialog: leave out --output and --dialog");
    // The limits are tested here, not while the option is read: CheckWhole has only made sure of a
    // whole number, so 0 gets this far. An absent value is left unset.
    if (p.proofDpi && (*p.proofDpi < kMinProofDpi || *p.proofDpi > kMaxProofDpi))
      throw UsageError("--dpi must be " + std::to_string(kMinProofDpi) + " to " + std::to_string(kMaxProofDpi));
    if (p.proofTimeout && (*p.proofTimeout < 1 || *p.proofTimeout > kMaxProofTimeout))
      throw UsageError("--timeout must be 1 to " + std::to_string(kMaxProofTimeout) + " seconds");
    command.kind = CommandKind::Proof;
    p.image = words[0];
    p.answerYes = command.answerYes;
    return command;
  }
  if (verb == "list") {
    std::vector<std::string> words = Positionals(args, command, false);
    if (words.empty()) throw UsageError("list: say what to list (models, channels, options MODEL, ports CHANNEL, profiles)");
    const std::string what = words[0];
    // Removes the list's name so that ExpectCount sees only its arguments: "options MODEL" leaves
    // one word, which is then words[0].
    words.erase(words.begin());
    if (what == "models") {
      ExpectCount(words, 0, 0, "list models");
      command.kind = CommandKind::ListModels;
    } else if (what == "channels") {
      ExpectCount(words, 0, 0, "list channels");
      command.kind = CommandKind::ListChannels;
    } else if (what == "options") {
      ExpectCount(words, 1, 1, "list options MODEL");
      command.kind = CommandKind::ListOptions;
      command.name = words[0];
    } else if (what == "ports") {
      ExpectCount(words, 1, 1, "list ports CHANNEL");
      command.kind = CommandKind::ListPorts;
      command.name = words[0];
    } else if (what == "profiles") {
      ExpectCount(words, 0, 1, "list profiles [FAMILY]");
      command.kind = CommandKind::ListProfiles;
      if (!words.empty()) command.name = words[0];
    } else {
      throw UsageError("list: unknown list '" + what + "'");
    }
    // One check covers each kind of list; where no name was given it is empty and passes.
    CheckScriptSafe("the name", command.name);
    return command;
  }
  if (verb == "printers") {
    std::vector<std::string> words = Positionals(args, command, false);
    if (words.empty()) throw UsageError("printers: say list, add NAME ADDRESS or remove NAME");
    const std::string what = words[0];
    // As with list, the action is removed and only its own arguments are counted.
    words.erase(words.begin());
    if (what == "list") {
      ExpectCount(words, 0, 0, "printers list");
      command.kind = CommandKind::PrintersList;
    } else if (what == "add") {
      ExpectCount(words, 2, 2, "printers add NAME ADDRESS");
      command.kind = CommandKind::PrintersAdd;
      command.name = words[0];
      command.address = words[1];
    } else if (what == "remove") {
      ExpectCount(words, 1, 1, "printers remove NAME");
      command.kind = CommandKind::PrintersRemove;
      command.name = words[0];
    } else {
      throw UsageError("printers: unknown action '" + what + "'");
    }
    // The printer commands hand their texts to the plug-in as they are, not through a script;
    // the entry dialog's rules judge the name. A line break would split the list's lines.
    if (command.address.find_first_of("\r\n") != std::string::npos)
      throw UsageError("the address must not contain a line break");
    return command;
  }
  // Each known command has returned or thrown by now, so only an unknown word gets here.
  throw UsageError("unknown command '" + verb + "'");
}

std::string UsageText() {
  // Printed on standard output for help and on standard error after a usage error. The raw string
  // keeps its line breaks and blanks exactly, so the columns are aligned by hand. The ranges and
  // defaults are plain text, while the checks above use constants such as kMinProofDpi; a change
  // to one needs the same change in the other.
  return R"(usage: vantorprint print IMAGE [options]
       vantorprint proof IMAGE [options] --png PROOF.png [--dpi N] [--timeout SECONDS]
       vantorprint list models | channels | options MODEL | ports CHANNEL | profiles [FAMILY]
       vantorprint printers list | add NAME ADDRESS | remove NAME
       vantorprint about
       vantorprint help [MODEL]   where the help page of MODEL (or of the network printers:
                                  help "TCP/IP") is installed

IMAGE is a TIFF, PNG or JPEG file.

print options:
  -m, --model NAME          printer model
  -c, --channel NAME        "PostScript File", "TCP/IP", "Printer Driver" or "Local Port"
  -p, --port NAME           the channel's port: file format, network printer, CUPS printer, device
      --output PATH         the file the file channel writes
  -o, --option LABEL=VALUE  a model option by its label ("Media Size=A4"); repeatable
  -n, --copies N            number of copies
      --scale PCT           scale in percent
      --landscape           landscape orientation
      --fit                 scale the image to fit the page
      --center              center the images
      --replicate           fill the page with copies of the image
      --separation X        space between copies (inches, or mm when metric)
      --custom-size WxH     the sheet of the "Custom" media size (inches, or mm when metric)
      --preview-png PATH    write the dialog's colour preview as a PNG
      --dialog              show the dialog instead of running headless
      --connect-timeout S   give up on a network printer that does not take the
                            job within S seconds (default 60; the dialog waits
                            until Cancel)
      --page N              the page of a multi-page TIFF file to print (default 1)
      --no-autorotate       print the pixels as stored, ignoring the file's orientation tag
      --yes | --no          answer for confirmation questions
      --plugin PATH         the plug-in module to load (default: beside the program)

proof renders the job the same options would print with Ghostscript (package ghostscript)
and writes the whole sheet as a PNG, the unprintable margins shaded; nothing is printed and
the settings are not saved:
      --png PATH            where the proof goes
      --dpi N               its resolution (default 100, 10 to 1200)
      --timeout SECONDS     how long Ghostscript may take (default 120)

exit status: 0 printed, 1 cancelled or failed, 2 usage error, 3 unsupported image mode,
             4 out of memory
)";
}

}  // namespace vantor::host
