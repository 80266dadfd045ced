// The Windows API for the Win32 view, without the character-set macros whose names the
// framework uses for its own functions (MessageBox, GetSaveFileName, LoadString). Include it
// after the framework's headers: the system's IDOK and friends are macros.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#undef MessageBox
#undef GetSaveFileName
#undef LoadString
