// The main print dialog (template 2004) laid out with Qt layouts in groups rather than at the
// template's coordinates, so the rows and checks a model hides leave no holes.
#pragma once

namespace vantor {

class CPrintOptionsDlg;
class DialogView;

void BuildMainDialogLayout(DialogView& view, CPrintOptionsDlg& dialog);

}  // namespace vantor
