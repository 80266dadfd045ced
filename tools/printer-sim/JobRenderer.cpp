/*
 * Turns a saved job into page images by running Ghostscript as a child process. When a preamble
 * folder is set, its files and the job are first joined into one temporary input. The names of the
 * pages, the log and the temporary file all derive from the job's path without its extension, and
 * a failed run comes back as text in the result.
 */
#include "tools/printer-sim/JobRenderer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace vantor::printersim {
namespace {

namespace fs = std::filesystem;

// "jobs/job-0007.prn" gives "jobs/job-0007".
std::string Stem(const std::string& jobPath) {
  fs::path path(jobPath);
  return (path.parent_path() / path.stem()).string();
}

// "png16m" gives ".png", while "jpeg" gives ".jpeg".
std::string PageExtension(const std::string& device) {
  return device.rfind("png", 0) == 0 ? ".png" : "." + device;
}

// The preamble and the job as one file, so that the job runs exactly as if the printer had
// the stand-ins resident.
bool WriteCombined(const std::vector<std::string>& parts, const std::string& out,
                   std::string* error) {
  std::ofstream combined(out, std::ios::binary);
  for (const std::string& part : parts) {
    std::ifstream in(part, std::ios::binary);
    if (!in) {
      *error = "cannot read " + part;
      return false;
    }
    combined << in.rdbuf();
    combined << '\n';  // a preamble without a final line end must not run into the next file
  }
  // A failed write leaves the stream in a failed state, so this one check covers the whole loop.
  if (!combined.flush()) {
    *error = "cannot write " + out;
    return false;
  }
  return true;
}

// Runs the program without a shell; its output goes to logPath. Returns its exit status, or -1.
int RunProgram(const std::vector<std::string>& argv, const std::string& logPath) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int none = open("/dev/null", O_RDONLY);
    if (log >= 0) {
      dup2(log, 1);
      dup2(log, 2);
    }
    if (none >= 0) dup2(none, 0);
    execvp(args[0], args.data());
    // _exit skips the exit handlers and stdio buffers copied from the parent. RenderJob takes 127
    // to mean that the program could not be started.
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::vector<std::string> PreambleFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list, because ec takes the error.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".ps") {
      files.push_back(entry.path().string());
    }
  }
  // Directory order is unspecified. The comparison goes by character, so "10-a.ps" comes before
  // "9-b.ps".
  std::sort(files.begin(), files.end());
  return files;
}

RenderResult RenderJob(const std::string& jobPath, const SimConfig& config) {
  RenderResult result;
  const std::string stem = Stem(jobPath);
  std::string input = jobPath;
  std::string combined;
  if (!config.preambleDir.empty()) {
    if (!fs::is_directory(config.preambleDir)) {
      result.error = "the preamble folder " + config.preambleDir + " does not exist";
      return result;
    }
    std::vector<std::string> parts = PreambleFiles(config.preambleDir);
    parts.push_back(jobPath);
    combined = stem + ".render.ps";
    if (!WriteCombined(parts, combined, &result.error)) return result;
    input = combined;
  }

  const std::string extension = PageExtension(config.device);
  std::vector<std::string> argv = {config.ghostscript, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                   "-sDEVICE=" + config.device};
  // A value of 0 leaves the device its own resolution; otherwise -dFIXEDRESOLUTION keeps the job
  // from changing the one given.
  if (config.resolution > 0) {
    argv.push_back("-r" + std::to_string(config.resolution));
    argv.push_back("-dFIXEDRESOLUTION");
  }
  argv.push_back("-sOutputFile=" + stem + "-%d" + extension);
  argv.push_back(input);
  const std::string logPath = stem + ".gs.log";
  int status = RunProgram(argv, logPath);
  if (!combined.empty()) fs::remove(combined);

  // Ghostscript puts the page number in place of %d, counting from 1, so the first missing file
  // ends the list. Pages finished before an error are kept.
  for (int page = 1; fs::exists(stem + "-" + std::to_string(page) + extension); ++page) {
    result.pages.push_back(stem + "-" + std::to_string(page) + extension);
  }
  if (status == 127) {
    result.error = "cannot run " + config.ghostscript;
  } else if (status != 0) {
    result.error = config.ghostscript + " failed (exit status " + std::to_string(status) +
                   "); its messages are in " + logPath;
  }
  return result;
}

}  // namespace vantor::printersim
