// vantorprint-gimp: the GIMP 2.10 plug-in that prints the open image through the VantorPrint
// plug-in module, driving it as the image editor does. It registers plug-in-vantorprint under
// File; interactive runs show VantorPrint's own dialog, scripts pass the settings as arguments.
#include <libgimp/gimp.h>

#include "gimp/PrintRun.h"
#include "gimp/ProcedureArguments.h"

namespace {

void Query() {
  const auto& params = vantor::gimp::ProcedureParameters();
  gimp_install_procedure(vantor::gimp::kProcedureName, "Print the image with VantorPrint",
                         "Prints the visible image, flattened on white, to a Vantor printer through the "
                         "VantorPrint plug-in: a PostScript file, a local port, a CUPS printer or a network "
                         "printer. Interactive runs show VantorPrint's dialog; other runs take its settings "
                         "as arguments, as the vantorprint print command does.",
                         "Ostrel", "Ostrel", "2026", "Print with _VantorPrint...", "RGB*, GRAY*, INDEXED*",
                         GIMP_PLUGIN, static_cast<gint>(params.size()), 0, params.data(), nullptr);
  gimp_plugin_menu_register(vantor::gimp::kProcedureName, "<Image>/File/Send");
}

void Run(const gchar* /*name*/, gint count, const GimpParam* params, gint* returnCount, GimpParam** returns) {
  static GimpParam values[2];
  static std::string error;
  *returns = values;
  *returnCount = 1;
  values[0].type = GIMP_PDB_STATUS;

  gegl_init(nullptr, nullptr);
  const GimpRunMode mode = count > 0 ? static_cast<GimpRunMode>(params[0].data.d_int32) : GIMP_RUN_NONINTERACTIVE;
  vantor::gimp::PrintArguments arguments;
  vantor::gimp::RunResult result;
  if (count < 3) {
    result = {GIMP_PDB_CALLING_ERROR, "plug-in-vantorprint needs a run mode, an image and a drawable"};
  } else if (mode == GIMP_RUN_NONINTERACTIVE) {
    if (vantor::gimp::ReadPrintArguments(count, params, arguments))
      result = vantor::gimp::RunPrint(params[1].data.d_image, &arguments);
    else
      result = {GIMP_PDB_CALLING_ERROR, "plug-in-vantorprint: too few arguments for a non-interactive run"};
  } else {
    // Interactive, or again with the last values: the dialog opens with the settings last used.
    result = vantor::gimp::RunPrint(params[1].data.d_image, nullptr);
  }

  // A failed call adds its reason as a second value, as GIMP's own procedures do.
  values[0].data.d_status = result.status;
  if (!result.error.empty()) {
    error = result.error;
    values[1].type = GIMP_PDB_STRING;
    values[1].data.d_string = error.data();
    *returnCount = 2;
  }
}

const GimpPlugInInfo kPlugInInfo = {nullptr, nullptr, Query, Run};

}  // namespace

// What MAIN() declares, spelled out so the info table can stay in the anonymous namespace.
int main(int argc, char* argv[]) { return gimp_main(&kPlugInInfo, argc, argv); }
