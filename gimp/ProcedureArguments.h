// The arguments of plug-in-vantorprint: run mode, image and drawable, then the settings
// `vantorprint print` takes on its command line, so a script prints exactly what that command
// prints for the same settings.
#pragma once
#include <libgimp/gimp.h>

#include <string>
#include <vector>

namespace vantor::gimp {

inline constexpr char kProcedureName[] = "plug-in-vantorprint";

struct PrintArguments {
  std::string model, channel, port, output;
  std::string options;  // "LABEL=VALUE" lines
  int copies = 0;       // 0: as the dialog has it
  int scale = 0;        // percent; 0: as the dialog has it
  bool fit = false, centre = false, replicate = false, landscape = false;
};

// The parameter table GIMP registers.
const std::vector<GimpParamDef>& ProcedureParameters();

// Reads the settings from a non-interactive call's parameters; false when there are too few.
bool ReadPrintArguments(gint count, const GimpParam* params, PrintArguments& out);

// `vantorprint print DOCUMENT ...` for these settings, without the program name; empty
// settings are left out.
std::vector<std::string> PrintCommandLine(const PrintArguments& arguments, const std::string& document);

}  // namespace vantor::gimp
