// The module's embedded resources: the string table, raw-data resources and dialog templates.
// Everything is compiled into the module; nothing is read from disk at run time.
#pragma once
#include "framework/Export.h"
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// The string-table text with this id; empty when there is none.
std::string LoadString(int id);
bool HasString(int id);

// A raw-data resource by name ("PSPROLOG", "S32000"); the lookup ignores letter case.
// The view stays valid for the life of the process and excludes the terminating NUL.
VNTR_SHARED std::optional<std::string_view> FindRawResource(std::string_view name);

// The text of dialog template `id`, or nothing.
std::optional<std::string_view> FindDialogText(int id);

}  // namespace vantor
