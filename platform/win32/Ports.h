// The table of open device and output-file handles behind the integer handles of Platform.h.
// Every entry is written with overlapped writes (Devices.cpp).
#pragma once
#include <windows.h>

namespace vantor::platform {

// Takes ownership of `file` (opened with FILE_FLAG_OVERLAPPED); a handle, or -1 with the
// system's error set when no event could be made.
int AdoptOverlappedFile(HANDLE file);
// The system handle behind `handle`, INVALID_HANDLE_VALUE for none. The write in flight, if
// any, is completed first, so the caller may flush or close it.
HANDLE SettledFile(int handle);

}  // namespace vantor::platform
