// A shown window's pixels saved as a Windows bitmap file, for a person to look at.
#pragma once
#include <string>

#include "ui/win32/WinApi.h"

namespace vantor {

// False when the window could not be read or the file not written.
bool SaveWindowBitmap(HWND window, const std::string& path);

}  // namespace vantor
