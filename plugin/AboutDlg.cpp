/*
 * Ties the about box to its template and fills in its version line.
 */
#include "plugin/AboutDlg.h"

#include "framework/Resources.h"
#include "plugin/PluginStrings.h"

namespace vantor {

CAboutDlg::CAboutDlg() : Dialog(kTemplateId) {}

void CAboutDlg::OnInitDialog() { Controls().SetText(kVersionText, LoadString(kIdsVersion)); }

}  // namespace vantor
