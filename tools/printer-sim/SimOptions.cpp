/*
 * Turns the simulator's command line into a SimConfig. A table maps each option that takes a value
 * to a setter, which checks the text, stores it in the config and returns an empty string, or
 * returns the reason it was refused. ParseOptions walks the arguments, splits names from values,
 * runs the setters and stops at the first problem; rules that involve several options wait until
 * the walk is over. Adding an option with a value takes a table entry, while the flags without one
 * are handled in the loop itself, and the usage text is kept by hand beside both.
 */
#include "tools/printer-sim/SimOptions.h"

#include <charconv>
#include <functional>
#include <map>

namespace vantor::printersim {
namespace {

// The whole text must be one decimal number: from_chars takes no leading blank or plus sign, and
// "12x" fails because rest stops before end. A number too large for long long comes back as an
// error code. *value may already be overwritten when the range check fails, so use it only after
// true.
bool ParseNumber(const std::string& text, long long low, long long high, long long* value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [rest, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc() && rest == end && *value >= low && *value <= high;
}

using Setter = std::function<std::string(SimConfig&, const std::string&)>;

// A setter for a whole-number option within [low, high].
template <typename T>
Setter Number(T SimConfig::*field, long long low, long long high, const char* what) {
  // Captures by value because the setter outlives this call; `what` is kept as a bare pointer, so
  // pass a string literal. The cast loses nothing as long as low and high fit the field's type.
  return [=](SimConfig& config, const std::string& text) -> std::string {
    long long value = 0;
    if (!ParseNumber(text, low, high, &value)) {
      return std::string("expects ") + what + " from " + std::to_string(low) + " to " +
             std::to_string(high) + ", not \"" + text + "\"";
    }
    config.*field = static_cast<T>(value);
    return {};
  };
}

// Takes any text, including none: "--reply=" stores an empty reply.
Setter Text(std::string SimConfig::*field) {
  return [=](SimConfig& config, const std::string& text) -> std::string {
    config.*field = text;
    return {};
  };
}

// 2 to the power 50, beyond a 32-bit int, so use it only with long long fields.
constexpr long long kMaxBytes = 1LL << 50;

// Built on the first call and shared by later ones, so iterators from separate calls can be
// compared. Some limits exclude the field's default: --error-after and --drop-after start at 0 and
// --resolution at 1, so the defaults -1 and 0 remain only when the option is left out.
const std::map<std::string, Setter>& ValueOptions() {
  static const std::map<std::string, Setter> options = {
      {"--address",
       [](SimConfig& config, const std::string& text) -> std::string {
         if (!IsLoopbackAddress(text)) {
           return "expects a loopback address 127.0.0.x, not \"" + text +
                  "\": the simulator never listens on a real network";
         }
         config.address = text;
         return {};
       }},
      {"--port", Number(&SimConfig::jobPort, 0, 65535, "a port")},
      {"--status-port", Number(&SimConfig::statusPort, 0, 65535, "a port")},
      {"--jobs", Text(&SimConfig::jobsDir)},
      {"--status", Text(&SimConfig::statusText)},
      {"--refuse-seconds", Number(&SimConfig::refuseSeconds, 0, 86400, "seconds")},
      {"--refuse-attempts", Number(&SimConfig::refuseAttempts, 0, 1000000, "a count")},
      {"--accept-delay", Number(&SimConfig::acceptDelayMs, 0, 3600000, "milliseconds")},
      {"--error-after", Number(&SimConfig::errorAfter, 0, kMaxBytes, "a byte count")},
      {"--reply", Text(&SimConfig::reply)},
      {"--reply-after", Number(&SimConfig::replyAfter, 0, kMaxBytes, "a byte count")},
      {"--drop-after", Number(&SimConfig::dropAfter, 0, kMaxBytes, "a byte count")},
      {"--reply-at-end", Text(&SimConfig::endReply)},
      {"--hold", Number(&SimConfig::holdMs, 0, 3600000, "milliseconds")},
      {"--preamble", Text(&SimConfig::preambleDir)},
      {"--gs", Text(&SimConfig::ghostscript)},
      {"--resolution", Number(&SimConfig::resolution, 1, 4800, "dots per inch")},
      {"--device", Text(&SimConfig::device)},
      {"--max-jobs", Number(&SimConfig::maxJobs, 0, 1000000, "a count")},
      {"--max-seconds", Number(&SimConfig::maxSeconds, 0, 86400 * 365, "seconds")},
  };
  return options;
}

}  // namespace

bool IsLoopbackAddress(const std::string& text) {
  const std::string prefix = "127.0.0.";
  // Text shorter than the prefix also compares unequal, so the substr below stays in range.
  if (text.compare(0, prefix.size(), prefix) != 0) return false;
  std::string last = text.substr(prefix.size());
  // "010" would parse as 10 here, while some address parsers read it as octal 8. A single "0"
  // passes this line and fails the range check.
  if (last.size() > 1 && last[0] == '0') return false;  // no octal-looking forms
  long long value = 0;
  return ParseNumber(last, 1, 254, &value);
}

// A repeated option overwrites the earlier value. When error is set, config holds whatever was
// stored before the problem.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::string value;
    bool hasValue = false;
    // Only the first '=' splits, so "--reply=a=b" gives the value "a=b". The value is copied out
    // before name is cut short.
    if (size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      hasValue = true;
    }
    if (name == "-h" || name == "--help") {
      parsed.showHelp = true;
      continue;
    }
    if (name == "--render" || name == "--quiet" || name == "--empty-datagrams") {
      if (hasValue) {
        parsed.error = name + " takes no value";
        return parsed;
      }
      (name == "--render" ? parsed.config.render
                          : name == "--quiet" ? parsed.config.quiet : parsed.config.emptyDatagrams) = true;
      continue;
    }
    auto option = ValueOptions().find(name);
    if (option == ValueOptions().end()) {
      parsed.error = "unknown option \"" + name + "\"";
      return parsed;
    }
    // hasValue, not an empty value, decides: "--reply=" is complete, while "--reply" takes the
    // next argument, whatever it looks like, and the increment keeps the loop from reading it as
    // an option.
    if (!hasValue) {
      if (i + 1 >= arguments.size()) {
        parsed.error = name + " needs a value";
        return parsed;
      }
      value = arguments[++i];
    }
    if (std::string problem = option->second(parsed.config, value); !problem.empty()) {
      parsed.error = name + " " + problem;
      return parsed;
    }
  }
  // Help comes before the check for --jobs, so "--help" alone yields no error.
  if (parsed.showHelp) return parsed;
  if (parsed.config.jobsDir.empty()) {
    parsed.error = "--jobs DIR is required: the folder where each job is saved";
  } else if (!parsed.config.preambleDir.empty() && !parsed.config.render) {
    parsed.config.render = true;  // naming a preamble asks for rendering
  }
  return parsed;
}

// The raw string starts with a line break, which leaves a blank line under the usage line. It ends
// at the first closing parenthesis followed by a double quote, so the text must not contain that
// pair.
std::string UsageText(const std::string& program) {
  return "Usage: " + program + " --jobs DIR [options]\n"
R"(
A network printer on a loopback address: takes AppSocket jobs on a TCP port, answers status
datagrams on a UDP port, saves every job byte for byte and can play a printer's faults.

Where it listens:
  --address 127.0.0.X     loopback address to listen on (default 127.0.0.1; nothing else)
  --port N                TCP job port (default 9100; 0 lets the system choose)
  --status-port N         UDP status port (default 9101; 0 lets the system choose)

What it does with jobs:
  --jobs DIR              save each job as DIR/job-NNNN.prn (required)
  --status TEXT           answer to each status datagram (default "status: Ready")
  --render                render each job with Ghostscript to DIR/job-NNNN-PAGE.png
  --preamble DIR          run DIR/*.ps (in name order) before each job when rendering;
                          implies --render
  --gs PATH               the Ghostscript program (default gs)
  --resolution DPI        render at this resolution whatever the job asks for
  --device NAME           Ghostscript output device (default png16m)

Faults it plays:
  --refuse-seconds N      refuse connections for the first N seconds
  --refuse-attempts N     reset the first N connections as soon as they arrive
  --accept-delay MS       leave each waiting connection MS milliseconds before accepting it
  --error-after BYTES     answer "status: PrinterError" once a job has sent BYTES bytes,
                          until that job's connection ends
  --reply TEXT            send TEXT back on the job connection ...
  --reply-after BYTES     ... once the job has sent BYTES bytes (default 0: at once)
  --drop-after BYTES      drop the job connection after BYTES bytes (the job file keeps them)
  --reply-at-end TEXT     send TEXT back on the job connection when the job's data has ended,
                          then close it
  --hold MS               read nothing of an accepted job for MS milliseconds (--reply comes
                          when reading starts)
  --empty-datagrams       send an empty datagram before every status answer

When it stops (also on SIGTERM and SIGINT):
  --max-jobs N            after N jobs
  --max-seconds N         after N seconds

  --quiet                 no log lines on standard error
  -h, --help              this text

Exit status: 0 after a normal stop, 1 when the ports cannot be opened, 2 on a usage error.
)";
}

}  // namespace vantor::printersim
