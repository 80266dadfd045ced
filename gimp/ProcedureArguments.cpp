#include "gimp/ProcedureArguments.h"

namespace vantor::gimp {
namespace {

// The settings' positions after run-mode, image and drawable.
enum Argument { kModel = 3, kChannel, kPort, kOutput, kOptions, kCopies, kScale, kFit, kCentre, kReplicate,
                kLandscape, kArgumentCount };

std::string Text(const GimpParam& param) { return param.data.d_string ? param.data.d_string : ""; }

}  // namespace

const std::vector<GimpParamDef>& ProcedureParameters() {
  static const std::vector<GimpParamDef> table = {
      {GIMP_PDB_INT32, const_cast<gchar*>("run-mode"), const_cast<gchar*>("The run mode { RUN-INTERACTIVE (0), RUN-NONINTERACTIVE (1) }")},
      {GIMP_PDB_IMAGE, const_cast<gchar*>("image"), const_cast<gchar*>("The image to print")},
      {GIMP_PDB_DRAWABLE, const_cast<gchar*>("drawable"), const_cast<gchar*>("Unused: the whole visible image is printed")},
      {GIMP_PDB_STRING, const_cast<gchar*>("model"), const_cast<gchar*>("Printer model, e.g. \"Vantor Lumo\" (\"\": as last used)")},
      {GIMP_PDB_STRING, const_cast<gchar*>("channel"), const_cast<gchar*>("\"PostScript File\", \"TCP/IP\", \"Printer Driver\" or \"Local Port\" (\"\": as last used)")},
      {GIMP_PDB_STRING, const_cast<gchar*>("port"), const_cast<gchar*>("The channel's port: file format, network printer, CUPS printer or device (\"\": as last used)")},
      {GIMP_PDB_STRING, const_cast<gchar*>("output"), const_cast<gchar*>("The file the PostScript File channel writes")},
      {GIMP_PDB_STRING, const_cast<gchar*>("options"), const_cast<gchar*>("Model options, one \"LABEL=VALUE\" per line, e.g. \"Media Size=A4\"")},
      {GIMP_PDB_INT32, const_cast<gchar*>("copies"), const_cast<gchar*>("Number of copies (0: as last used)")},
      {GIMP_PDB_INT32, const_cast<gchar*>("scale"), const_cast<gchar*>("Scale in percent (0: as last used)")},
      {GIMP_PDB_INT32, const_cast<gchar*>("fit"), const_cast<gchar*>("Scale the image to fit the page (TRUE or FALSE)")},
      {GIMP_PDB_INT32, const_cast<gchar*>("centre"), const_cast<gchar*>("Centre the image on the page (TRUE or FALSE)")},
      {GIMP_PDB_INT32, const_cast<gchar*>("replicate"), const_cast<gchar*>("Fill the page with copies of the image (TRUE or FALSE)")},
      {GIMP_PDB_INT32, const_cast<gchar*>("landscape"), const_cast<gchar*>("Landscape orientation (TRUE or FALSE)")},
  };
  return table;
}

bool ReadPrintArguments(gint count, const GimpParam* p, PrintArguments& out) {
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
  const auto text = [&](const char* option, const std::string& value) {
    if (!value.empty()) args.insert(args.end(), {option, value});
  };
  text("--model", a.model);
  text("--channel", a.channel);
  text("--port", a.port);
  text("--output", a.output);
  size_t start = 0;
  while (start <= a.options.size()) {
    size_t end = a.options.find('\n', start);
    if (end == std::string::npos) end = a.options.size();
    std::string line = a.options.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) text("--option", line);
    start = end + 1;
  }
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
