/*
 * Turns the parameters of a GIMP procedure call into the words of a `vantorprint print` command
 * line. One function describes the parameters to GIMP, the next copies a call's values into
 * PrintArguments, and the last spells those out as options. Values are picked by index alone, so
 * the table and the positions have to keep one order. No value is judged here: RunPrint hands the
 * words to ParseCommandLine, which refuses bad ones.
 */
#include "gimp/ProcedureArguments.h"

namespace vantor::gimp {
namespace {

// The settings' positions after run-mode, image and drawable.
enum Argument { kModel = 3, kChannel, kPort, kOutput, kOptions, kCopies, kScale, kFit, kCentre, kReplicate,
                // Counting on from kModel = 3, kLandscape is 13 and kArgumentCount 14, the number
                // of entries in the table below. A new setting needs the same place in both, ahead
                // of kArgumentCount.
                kLandscape, kArgumentCount };

// A null string reads as empty, which PrintCommandLine later leaves out.
std::string Text(const GimpParam& param) { return param.data.d_string ? param.data.d_string : ""; }

}  // namespace

// GIMP's table takes non-const strings but never writes them.
static GimpParamDef Param(GimpPDBArgType type, const char* name, const char* description) {
  return {type, const_cast<gchar*>(name), const_cast<gchar*>(description)};
}

const std::vector<GimpParamDef>& ProcedureParameters() {
  // Built on the first call and kept until the program ends, so the reference and its data() stay
  // valid for the caller.
  static const std::vector<GimpParamDef> table = {
      Param(GIMP_PDB_INT32, "run-mode", "The run mode { RUN-INTERACTIVE (0), RUN-NONINTERACTIVE (1) }"),
      Param(GIMP_PDB_IMAGE, "image", "The image to print"),
      Param(GIMP_PDB_DRAWABLE, "drawable", "Unused: the whole visible image is printed"),
      Param(GIMP_PDB_STRING, "model", "Printer model, e.g. \"Vantor Lumo\" (\"\": as last used)"),
      Param(GIMP_PDB_STRING, "channel",
            "\"PostScript File\", \"TCP/IP\", \"Printer Driver\" or \"Local Port\" (\"\": as last used)"),
      Param(GIMP_PDB_STRING, "port",
            "The channel's port: file format, network printer, CUPS printer or device (\"\": as last used)"),
      Param(GIMP_PDB_STRING, "output", "The file the PostScript File channel writes"),
      Param(GIMP_PDB_STRING, "options", "Model options, one \"LABEL=VALUE\" per line, e.g. \"Media Size=A4\""),
      Param(GIMP_PDB_INT32, "copies", "Number of copies (0: as last used)"),
      Param(GIMP_PDB_INT32, "scale", "Scale in percent (0: as last used)"),
      Param(GIMP_PDB_INT32, "fit", "Scale the image to fit the page (TRUE or FALSE)"),
      Param(GIMP_PDB_INT32, "centre", "Centre the image on the page (TRUE or FALSE)"),
      Param(GIMP_PDB_INT32, "replicate", "Fill the page with copies of the image (TRUE or FALSE)"),
      Param(GIMP_PDB_INT32, "landscape", "Landscape orientation (TRUE or FALSE)"),
  };
  return table;
}

bool ReadPrintArguments(gint count, const GimpParam* p, PrintArguments& out) {
  // Checked before anything is read, so a short call leaves `out` untouched; parameters beyond the
  // last known one are ignored.
  if (count < kArgumentCount) return false;
  out.model = Text(p[kModel]);
  out.channel = Text(p[kChannel]);
  out.port = Text(p[kPort]);
  out.output = Text(p[kOutput]);
  out.options = Text(p[kOptions]);
  out.copies = p[kCopies].data.d_int32;
  out.scale = p[kScale].data.d_int32;
  out.fit = p[kFit].data.d_int32 != 0;
  out.centre = p[kCentre].data.d_int32 != 0;
  out.replicate = p[kReplicate].data.d_int32 != 0;
  out.landscape = p[kLandscape].data.d_int32 != 0;
  return true;
}

std::vector<std::string> PrintCommandLine(const PrintArguments& a, const std::string& document) {
  // "--" keeps a document name that starts with '-' from being read as an option.
  std::vector<std::string> args = {"print"};
  // Option and value go in as two words, so a value that starts with '-' or holds '=' still
  // arrives whole.
  const auto text = [&](const char* option, const std::string& value) {
    if (!value.empty()) args.insert(args.end(), {option, value});
  };
  text("--model", a.model);
  text("--channel", a.channel);
  text("--port", a.port);
  text("--output", a.output);
  size_t start = 0;
  // "A=1\r\nB=2" gives "A=1" and "B=2". Using <= lets the last line through without a newline;
  // when the text ends in one, the final pass sees an empty line and skips it.
  while (start <= a.options.size()) {
    size_t end = a.options.find('\n', start);
    if (end == std::string::npos) end = a.options.size();
    std::string line = a.options.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) text("--option", line);
    start = end + 1;
  }
  // Only 0 means "not set": -1 is passed on as "--copies -1", and the parser refuses it.
  if (a.copies != 0) text("--copies", std::to_string(a.copies));
  if (a.scale != 0) text("--scale", std::to_string(a.scale));
  if (a.fit) args.push_back("--fit");
  if (a.centre) args.push_back("--center");
  if (a.replicate) args.push_back("--replicate");
  if (a.landscape) args.push_back("--landscape");
  args.insert(args.end(), {"--", document});
  return args;
}

}  // namespace vantor::gimp
