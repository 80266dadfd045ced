// Puts a finished file (the proof's sheet) where the user asked, as a shell redirection would:
// a symbolic link leads to its target and stays, an existing file keeps its permissions and is
// replaced only by a complete copy, and a device, FIFO or system name (/dev/stdout, /dev/fd/N,
// anything in /dev or /proc) is written in place, never replaced.
#pragma once
#include <filesystem>
#include <string>

namespace vantor::host {

// False, with the reason, when the file could not be put there; the place is then unchanged
// (a file written in place may hold part of it).
bool DeliverFile(const std::filesystem::path& finished, const std::string& target, std::string& error);

}  // namespace vantor::host
