// Dialog templates: the controls of one dialog (id, kind, position, initial text, style).
// They are kept as text under resources/dialogs/ID.dlg, one line each:
//
//   DIALOG 2004 "VantorPrint" 0 0 420 300
//   CONTROL 1001 combo 10 10 120 80 "" sorted
//   CONTROL 1 defbutton 350 270 60 14 "Print"
//   CONTROL -1 static 10 30 100 10 "Print Using:" hidden
//
// Kinds: static, edit, button, defbutton, check, combo, group, line, preview, picture, progress,
// list. Styles after the text: sorted, hidden, disabled, center, readonly, dropdown, numeric.
// Coordinates are dialog units. '#' starts a comment line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

enum class ControlKind { Static, Edit, Button, DefaultButton, Check, Combo, Group, Line, Preview, Picture, Progress, List };

struct ControlTemplate {
  int id = -1;
  ControlKind kind = ControlKind::Static;
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;
  bool sorted = false;
  bool hidden = false;
  bool disabled = false;
  bool centered = false;
  bool readOnly = false;
  bool dropDown = false;  // a combo whose entry can be typed into
  bool numeric = false;   // an edit that takes digits only
};

struct DialogTemplate {
  int id = 0;
  std::string caption;
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<ControlTemplate> controls;
};

// Parses the text form above; throws FrameworkException naming the line on bad input.
DialogTemplate ParseDialogTemplate(std::string_view text);
// The embedded template `id`; throws FrameworkException when the module has none.
DialogTemplate LoadDialogTemplate(int id);

const char* ControlKindName(ControlKind kind);

}  // namespace vantor
