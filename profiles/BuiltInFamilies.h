// The built-in families and their default profiles: one row per printer product. Profile j of a
// row has the name of string (firstNameId + j) and the PostScript of string (firstPostScriptId + j).
#pragma once
#include <span>

namespace vantor {

struct BuiltInFamily {
  int nameId;
  unsigned count;
  unsigned firstNameId;
  unsigned firstPostScriptId;
};

std::span<const BuiltInFamily> BuiltInFamilies();

}  // namespace vantor
