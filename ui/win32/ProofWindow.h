// The rendered proof sheet in a modal window of its own: the whole sheet, reduced to fit the
// screen when it is larger, with its size and resolution below it and a Close button.
#pragma once
#include "ui/PreviewRaster.h"
#include "ui/win32/WinApi.h"

namespace vantor {

void ShowProofWindow(HWND owner, const PreviewRaster& sheet, int dpi);

}  // namespace vantor
