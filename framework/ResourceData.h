// The tables resgen generates from the resource folders (see tools/resgen).
#pragma once
#include <cstddef>

namespace vantor::resdata {

struct StringResource {
  int id;
  const char* text;
  std::size_t size;
};

struct RawResource {
  const char* name;  // upper case
  const char* data;  // followed by a NUL byte not counted in size
  std::size_t size;
};

struct DialogResource {
  int id;
  const char* text;
  std::size_t size;
};

// Each table is sorted (strings and dialogs by id, raw resources by name) and ends with a null entry.
extern const StringResource kStrings[];
extern const std::size_t kStringCount;
extern const RawResource kRaw[];
extern const std::size_t kRawCount;
extern const DialogResource kDialogs[];
extern const std::size_t kDialogCount;

}  // namespace vantor::resdata
