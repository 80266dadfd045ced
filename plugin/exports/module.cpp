// The plug-in module is the static core linked whole; its exported symbols (ENTRYPOINT,
// SetDialogScript, PluginPropertyList, the colour-profile queries) are defined in the core and
// marked VNTR_EXPORT. This file only gives the shared library a source of its own.
namespace vantor {
extern const char kModuleName[];
const char kModuleName[] = "VNTRPRNT";
}  // namespace vantor
