#include "host/SheetDelivery.h"

#include <fstream>
#include <system_error>

namespace vantor::host {
namespace fs = std::filesystem;
namespace {

bool IsSystemName(const fs::path& path) {
  const std::string text = path.generic_string();
  return text.rfind("/dev/", 0) == 0 || text.rfind("/proc/", 0) == 0;
}

// The link chain's end; stops at a system name, whose links only the kernel can follow
// (/proc/self/fd/1 reads back as "pipe:[...]").
fs::path FinalTarget(fs::path path) {
  std::error_code e;
  for (int hop = 0; hop < 40 && !IsSystemName(path) && fs::is_symlink(fs::symlink_status(path, e)); ++hop) {
    const fs::path next = fs::read_symlink(path, e);
    if (e) break;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return path;
}

bool CopyInto(const fs::path& finished, const fs::path& target, std::ios::openmode mode, std::string& error) {
  std::ifstream in(finished, std::ios::binary);
  std::ofstream out(target, std::ios::binary | mode);
  if (!out) {
    error = "cannot open it for writing";
    return false;
  }
  out << in.rdbuf();
  out.flush();
  if (!in || !out) {
    error = "the write failed";
    return false;
  }
  return true;
}

}  // namespace

bool DeliverFile(const fs::path& finished, const std::string& target, std::string& error) {
  const fs::path destination = FinalTarget(target);
  std::error_code e;
  const fs::file_status status = fs::status(destination, e);
  const bool exists = fs::exists(status);
  if (IsSystemName(destination) || (exists && !fs::is_regular_file(status) && !fs::is_directory(status))) {
    // Written where it is, through the name the user gave.
    if (CopyInto(finished, target, std::ios::out, error)) return true;
    error = "cannot write " + target + ": " + error;
    return false;
  }
  const fs::path partial = destination.parent_path() / ("." + destination.filename().string() + ".partial");
  fs::copy_file(finished, partial, fs::copy_options::overwrite_existing, e);
  if (!e && exists) fs::permissions(partial, status.permissions(), fs::perm_options::replace, e);
  if (!e) fs::rename(partial, destination, e);
  if (e) {
    std::error_code ignored;  // the reason to report is the copy's or the rename's
    fs::remove(partial, ignored);
    error = "cannot write " + target + ": " + e.message();
    return false;
  }
  return true;
}

}  // namespace vantor::host
