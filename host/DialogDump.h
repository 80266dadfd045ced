// The dialog states the plug-in's scripted view prints for the "dump" action, one JSON line each:
//   {"dialog":2004,"controls":[{"id":1003,"kind":"combo","text":"Vantor Lumo","enabled":true,
//     "items":["Vantor Cordo",...],"selection":4}, {"id":1047,"kind":"check",...,"check":0}, ...]}
// Only visible controls are listed. The list commands read names out of these.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::host {

struct DumpedControl {
  int id = 0;
  std::string kind;
  std::string text;
  bool enabled = true;
  int check = 0;
  std::vector<std::string> items;
  int selection = -1;
};

struct DumpedDialog {
  int dialog = 0;
  std::vector<DumpedControl> controls;

  const DumpedControl* Find(int id) const;
};

// Parses one dump line; nothing for a line that is not a dialog dump (or is malformed).
std::optional<DumpedDialog> ParseDialogDump(std::string_view line);

// Every dump among `output`'s lines, in order; other lines are appended to `rest`.
std::vector<DumpedDialog> ParseDialogDumps(std::string_view output, std::string* rest = nullptr);

// A label as the user reads it: accelerator '&' removed, trailing ':' and blanks dropped.
std::string LabelText(std::string_view label);

}  // namespace vantor::host
