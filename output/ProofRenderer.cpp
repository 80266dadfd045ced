/*
 * Renders a finished PostScript job to PNG sheets by running Ghostscript, and turns each failure
 * into a message for the user. RenderProof writes a prologue into the request's folder, runs it
 * and the job in one Ghostscript call, then judges the outcome in order: how the run ended, the
 * first PostScript error in the log, the exit status, and whether a first sheet with a readable
 * header exists. Failures return through Failed, which leaves ok false; ok is set only after the
 * last check.
 */
#include "output/ProofRenderer.h"

#include <fstream>
#include <vector>

#include "framework/Resources.h"
#include "platform/Platform.h"

namespace vantor {
namespace {

// A PostScript string literal of `text`.
std::string PostScriptString(const std::string& text) {
  std::string out = "(";
  for (const char c : text) {
    // Without the backslash a parenthesis in the text could end the literal early or leave it
    // open: A(4) becomes (A\(4\)).
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    if (c == '\r' || c == '\n') out += ' ';
    else out += c;
  }
  return out + ")";
}

// The first PostScript error Ghostscript reports ("Error: /typecheck in --setpagedevice--"), as
// "typecheck in setpagedevice"; empty when the log has none.
std::string FirstPostScriptError(const std::string& log) {
  const size_t at = log.find("Error: /");
  if (at == std::string::npos) return std::string();
  size_t end = log.find_first_of("\r\n", at);
  if (end == std::string::npos) end = log.size();
  // 8 is the length of "Error: /", so the line starts at the error's name and stops before the
  // line end.
  std::string line = log.substr(at + 8, end - at - 8);
  std::string plain;
  for (size_t i = 0; i < line.size(); ++i) {
    // Together with the loop's own step this skips both hyphens of a pair; a single hyphen, as in
    // a file name, is kept.
    if (line.compare(i, 2, "--") == 0) {
      ++i;
      continue;
    }
    plain += line[i];
  }
  if (plain.size() > 120) plain = plain.substr(0, 120) + "...";
  return plain;
}

// The caller must make sure that four bytes exist from `at` on. Each byte goes through uint8_t
// first, so one above 0x7F is not sign-extended over the others. The bytes 00 00 03 20 give 800.
uint32_t BigEndian32(const std::string& b, size_t at) {
  return uint32_t{static_cast<uint8_t>(b[at])} << 24 | uint32_t{static_cast<uint8_t>(b[at + 1])} << 16 |
         uint32_t{static_cast<uint8_t>(b[at + 2])} << 8 | uint32_t{static_cast<uint8_t>(b[at + 3])};
}

ProofRendering Failed(std::string message) {
  ProofRendering r;
  r.message = std::move(message);
  return r;
}

}  // namespace

std::string GhostscriptMissingMessage() {
  return "The proof needs Ghostscript (the program gs), which is not installed. Install the package "
         "\"ghostscript\" and try again.";
}

std::string FindGhostscript() {
  // "gs" where Ghostscript's package installs it; the console programs of its Windows builds.
  for (const char* name : {"gs", "gswin64c", "gswin32c"})
    if (std::string path = platform::FindProgram(name); !path.empty()) return path;
  return std::string();
}

bool ReadPngSize(const std::string& bytes, int& width, int& height) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, "IHDR" at 12,
  // width at 16 and height at 20. The length test comes first because the reads below do not check
  // bounds.
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return false;
  const uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
  // Zero is no valid PNG size, and a value above 0x7fffffff would not fit the int results. On
  // failure width and height keep their old values.
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

ProofRendering RenderProof(const ProofRenderRequest& request) {
  const std::string gs = FindGhostscript();
  if (gs.empty()) return Failed(GhostscriptMissingMessage());
  if (request.dpi < kMinProofDpi || request.dpi > kMaxProofDpi)
    return Failed("The proof resolution must be " + std::to_string(kMinProofDpi) + " to " +
                  std::to_string(kMaxProofDpi) + " dpi.");

  // The stand-ins, then the product name the job's own tests read.
  std::string prologue = request.prologue;
  if (prologue.empty()) {
    const std::optional<std::string_view> shipped = FindRawResource("PSPROOF");
    if (!shipped) return Failed("The module has no proof prologue; it is damaged. Reinstall VantorPrint.");
    prologue = std::string(*shipped);
  }
  // The leading line end keeps the definition apart from a prologue whose last line is not ended.
  // Being appended, it comes after whatever the prologue itself sets up.
  prologue += "\n/product " + PostScriptString(request.productName) + " def\n";
  const std::string prologuePath = platform::JoinPath(request.folder, "prologue.ps");
  // Ghostscript fills %03d with the page number, counting from 1, so the name in firstPage must
  // keep matching this pattern.
  const std::string pagePattern = platform::JoinPath(request.folder, "sheet-%03d.png");
  const std::string firstPage = platform::JoinPath(request.folder, "sheet-001.png");
  const std::string logPath = platform::JoinPath(request.folder, "gs.log");
  std::string error;
  if (!platform::WriteFileAtomically(prologuePath, prologue, &error))
    return Failed("The proof could not be prepared (" + error + ").");

  // -dFIXEDRESOLUTION: the job's own resolution request does not change the sheet's raster.
  const std::vector<std::string> arguments = {
      "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dFIXEDRESOLUTION", "-r" + std::to_string(request.dpi),
      "-sDEVICE=png16m", "-sOutputFile=" + pagePattern, prologuePath, request.jobPath};
  // Ghostscript runs its files in argument order, so the prologue's definitions are in place when
  // the job starts. The time limit is passed in milliseconds: 120 seconds become 120000.
  const platform::ProgramRun run = platform::RunProgram(gs, arguments, logPath, request.timeoutSeconds * 1000, request.cancelled);
  if (run.outcome == platform::ProgramRun::NotStarted)
    return Failed("Ghostscript could not be started (" + run.error + ").");
  if (run.outcome == platform::ProgramRun::Interrupted) return Failed("The proof was cancelled.");
  if (run.outcome == platform::ProgramRun::TimedOut)
    return Failed("Ghostscript did not finish the proof within " + std::to_string(request.timeoutSeconds) +
                  " seconds; it was stopped.");

  // A log that cannot be read counts as empty, which leaves the verdict to the exit status and the
  // page checks.
  const std::string log = platform::ReadWholeFile(logPath).value_or(std::string());
  const std::string postScriptError = FirstPostScriptError(log);
  // Tested before the exit status because it tells the user more than a number, and it also
  // refuses a run that logged an error but ended with status 0.
  if (!postScriptError.empty())
    return Failed("The proof could not be rendered: the job stopped with a PostScript error (" + postScriptError +
                  ").");
  if (run.exitStatus != 0)
    return Failed("The proof could not be rendered: Ghostscript ended with status " +
                  std::to_string(run.exitStatus) + ".");

  ProofRendering r;
  if (!platform::FileExists(firstPage)) return Failed("The proof could not be rendered: the job printed no page.");
  // The header is enough for the size; the sheet itself may be large.
  std::string header(24, '\0');
  std::ifstream png(firstPage, std::ios::binary);
  png.read(header.data(), static_cast<std::streamsize>(header.size()));
  // A file shorter than 24 bytes, or one that did not open, leaves a shorter header, which
  // ReadPngSize refuses.
  header.resize(static_cast<size_t>(png.gcount()));
  if (!ReadPngSize(header, r.width, r.height))
    return Failed("The proof could not be rendered: Ghostscript wrote no picture.");
  r.ok = true;
  r.pngPath = firstPage;
  return r;
}

}  // namespace vantor
