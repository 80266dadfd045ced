/*
 * Runs Ghostscript through the shell on a job written to a fresh temporary folder and turns what
 * it leaves there into pages or a bounding box. Both entry points write the preamble and the job
 * as two files for one gs run, so definitions from the first are in place when the second starts.
 * Rendering sends every page to one raster file, which is then split by walking its headers.
 * Failures of Ghostscript or of the parsing come back in the result, while failures to set up the
 * files throw.
 */
#include "tests/support/Ghostscript.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/support/TestSupport.h"

namespace vantor::test {
namespace {

const char* DeviceName(GsColor color) {
  switch (color) {
    case GsColor::Gray: return "pgmraw";
    case GsColor::Rgb: return "ppmraw";
    case GsColor::Cmyk: return "pamcmyk32";
  }
  return "ppmraw";
}

// Reads one whitespace-separated token of a PNM header; skips comments.
bool HeaderToken(const std::string& data, size_t& pos, std::string& token) {
  // The token ends at whitespace, which stays unread: after the last header field `pos` is still
  // on the one byte that separates header and samples. Consuming it here would make ParsePages
  // skip the first sample.
  token.clear();
  while (pos < data.size()) {
    const char c = data[pos];
    if (c == '#') {
      while (pos < data.size() && data[pos] != '\n') ++pos;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++pos;
    } else {
      break;
    }
  }
  while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos]))) token += data[pos++];
  return !token.empty();
}

// Parses the concatenated P5, P6 or P7 images Ghostscript writes, one per page.
bool ParsePages(const std::string& data, std::vector<GsPage>& pages, std::string& why) {
  size_t pos = 0;
  // Empty input never enters the loop and returns true with no pages; RenderWithGhostscript turns
  // that into its own failure message.
  while (pos < data.size()) {
    std::string magic, token;
    if (!HeaderToken(data, pos, magic)) break;
    GsPage page;
    int maxval = 0;
    if (magic == "P5" || magic == "P6") {
      page.components = magic == "P5" ? 1 : 3;
      if (!HeaderToken(data, pos, token)) break;
      page.width = std::atoi(token.c_str());
      if (!HeaderToken(data, pos, token)) break;
      page.height = std::atoi(token.c_str());
      if (!HeaderToken(data, pos, token)) break;
      maxval = std::atoi(token.c_str());
    } else if (magic == "P7") {
      // P7 headers are name and value pairs in free order, so each name takes the next token as
      // its value. Names not tested below are read and dropped, which keeps the pairs in step.
      while (HeaderToken(data, pos, token) && token != "ENDHDR") {
        std::string value;
        HeaderToken(data, pos, value);
        if (token == "WIDTH") page.width = std::atoi(value.c_str());
        if (token == "HEIGHT") page.height = std::atoi(value.c_str());
        if (token == "DEPTH") page.components = std::atoi(value.c_str());
        if (token == "MAXVAL") maxval = std::atoi(value.c_str());
      }
    } else {
      why = "unexpected raster header \"" + magic + "\"";
      return false;
    }
    ++pos;  // the single whitespace byte that ends the header
    // The cast comes first so that the whole product is computed in size_t. A 4800 x 6300 CMYK
    // page needs 120,960,000 bytes. The sign checks on the next line run before this size is used.
    const size_t size = static_cast<size_t>(page.width) * page.height * page.components;
    if (maxval != 255 || page.width <= 0 || page.height <= 0 || pos + size > data.size()) {
      why = "malformed or truncated raster";
      return false;
    }
    page.samples.assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                        data.begin() + static_cast<std::ptrdiff_t>(pos + size));
    // The next page's magic follows the samples directly, so `pos` must land exactly there.
    pos += size;
    pages.push_back(std::move(page));
  }
  return true;
}

}  // namespace

std::string GhostscriptPreamble() {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  const fs::path dir = fs::path(SourceDir()) / "tests" / "support" / "preamble";
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".ps") files.push_back(entry.path());
  // directory_iterator gives no particular order; sorting makes the order in which definitions
  // override each other the same on every machine.
  std::sort(files.begin(), files.end());
  std::string preamble;
  for (const auto& file : files) {
    preamble += ReadFileOrEmpty(file.string());
    // Keeps the last token of a file without a final newline apart from the first token of the
    // next file.
    preamble += '\n';
  }
  return preamble;
}

GsResult RenderWithGhostscript(const std::string& job, int dpi, GsColor color, const std::string& extraPreamble) {
  GsResult result;
  const std::string dir = MakeTempDir("gs");
  const std::string preamble = dir + "/preamble.ps", input = dir + "/job.ps";
  const std::string output = dir + "/page.raster", log = dir + "/gs.log";
  WriteFileOrDie(preamble, GhostscriptPreamble() + extraPreamble + "\n");
  WriteFileOrDie(input, job);

  std::ostringstream command;
  command << "gs -q -dSAFER -dBATCH -dNOPAUSE -dFIXEDRESOLUTION -r" << dpi << " -sDEVICE="
          << DeviceName(color) << " -sOutputFile='" << output << "' '" << preamble << "' '" << input
          << "' >'" << log << "' 2>&1 </dev/null";
  const int status = std::system(command.str().c_str());
  result.log = ReadFileOrEmpty(log);
  // Either sign counts as failure: a nonzero status, or an error message in the log even when the
  // status is 0.
  const bool reportedError = result.log.find("Error:") != std::string::npos ||
                             result.log.find("Unrecoverable error") != std::string::npos;
  if (status != 0 || reportedError) {
    // std::system returns a wait status, so on Linux an exit code of 1 appears here as 256.
    result.log = "Ghostscript failed (status " + std::to_string(status) + "):\n" + result.log;
    return result;
  }
  std::string why;
  // Pages parsed before a malformed one stay in `pages`, so callers must go by `ok`, which is set
  // only at the end.
  if (!ParsePages(ReadFileOrEmpty(output), result.pages, why)) {
    result.log = "cannot read Ghostscript's raster: " + why + "\n" + result.log;
    return result;
  }
  if (result.pages.empty()) {
    result.log = "Ghostscript produced no page\n" + result.log;
    return result;
  }
  result.ok = true;
  return result;
}

std::vector<int> GhostscriptBoundingBox(const std::string& job, const std::string& extraPreamble) {
  const std::string dir = MakeTempDir("gs-bbox");
  const std::string preamble = dir + "/preamble.ps", input = dir + "/job.ps", log = dir + "/gs.log";
  WriteFileOrDie(preamble, GhostscriptPreamble() + extraPreamble + "\n");
  WriteFileOrDie(input, job);
  // The bbox device reports on standard error, so the log must capture that stream too.
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + preamble + "' '" + input +
                              "' >'" + log + "' 2>&1 </dev/null";
  if (std::system(command.c_str()) != 0) return {};
  std::istringstream lines(ReadFileOrEmpty(log));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("%%BoundingBox:", 0) != 0) continue;
    // "%%BoundingBox:" is 14 characters long, so the numbers start after it. "%%HiResBoundingBox:"
    // lines fail the prefix test above, and the first complete box is returned.
    std::istringstream numbers(line.substr(14));
    std::vector<int> box(4);
    if (numbers >> box[0] >> box[1] >> box[2] >> box[3]) return box;
  }
  return {};
}

}  // namespace vantor::test
