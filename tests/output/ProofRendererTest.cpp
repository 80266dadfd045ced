// Ghostscript rendering a finished job for the soft proof: what the shipped stand-in prologue
// absorbs (the resident procedure sets, page-device keys Ghostscript refuses, copies), and how
// every way a rendering can fail reaches the user as a message rather than Ghostscript's output.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>

#include "framework/Resources.h"
#include "output/ProofRenderer.h"
#include "platform/Platform.h"
#include "tests/support/TestSupport.h"

namespace vantor {
namespace {

// A one-inch-square page with a black box in it: what a job needs to print something.
std::string Job(const std::string& before) {
  // The inserted PostScript runs after the page size is set and before the drawing. The drawing
  // pushes its own operands, so values left on the stack by the insert do not disturb it.
  return "%!PS\n<< /PageSize [72 72] >> setpagedevice\n" + before + "\n0 setgray 10 10 20 20 rectfill showpage\n";
}

// Each call works in a fresh folder, so pages from one rendering cannot be mistaken for those of
// another. An empty prologue selects the shipped one.
ProofRendering Render(const std::string& job, const std::string& prologue = std::string(), unsigned timeout = 20) {
  ProofRenderRequest request;
  request.folder = test::MakeTempDir("proof-render");
  request.jobPath = request.folder + "/job.ps";
  test::WriteFileOrDie(request.jobPath, job);
  // At 72 dpi one PostScript point is one pixel, so the 72 by 72 point page should come out as 72
  // by 72 pixels.
  request.dpi = 72;
  request.timeoutSeconds = timeout;
  request.productName = "Vantor Lumo";
  request.prologue = prologue;
  return RenderProof(request);
}

// The name also becomes the test's suffix, and the job text is what Job() inserts ahead of the
// drawing.
struct AbsorbedCase {
  const char* name;
  const char* job;
};

// What printers hold resident or accept and Ghostscript does not: the job renders all the same.
const AbsorbedCase kAbsorbed[] = {
    {"check print", "/RRCustomProcs /ProcSet findresource /setcheckprint get exec"},
    {"smoothing with its flag", "true /RRCustomProcs /ProcSet findresource /setforceinterpolate get exec"},
    {"smoothing with nothing on the stack", "clear /RRCustomProcs /ProcSet findresource /setforceinterpolate get exec"},
    {"film recorder procedures", "/Cubic /DicomCustomProcs /ProcSet findresource /setinterpolate get exec "
                                 "1 /DicomCustomProcs /ProcSet findresource /getcustomlutname get exec pop"},
    {"printer resolutions", "<< /HWResolution /Default /OutputDevice findresource /HWResolution get 1 get >> setpagedevice"},
    {"colour correction", "<< /DeviceRenderingInfo << /Type 2 /VirtualColorDevice << /Type 3 /ColorTransform /OstBlue >> >> >> setpagedevice "
                          "currentpagedevice /DeviceRenderingInfo get /Type get 2 ne { undefined_rendering_info } if"},
    {"film output device", "<< /OutputDevice /Film /MediaClass (BlueFilm) >> setpagedevice"},
    {"a refused key", "<< /PageSize [72 72] /ProcessColorModel /DeviceNonsense /MediaPosition null >> setpagedevice"},
    {"many copies", "<< /NumCopies 500 >> setpagedevice"},
};

class ProofAbsorbs : public ::testing::TestWithParam<AbsorbedCase> {};

TEST_P(ProofAbsorbs, TheJobRendersOneSheet) {
  const ProofRendering r = Render(Job(GetParam().job));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.width, 72);
  EXPECT_EQ(r.height, 72);
  // One sheet, whatever the copies.
  EXPECT_FALSE(platform::FileExists(r.pngPath.substr(0, r.pngPath.size() - 7) + "002.png"));
}

INSTANTIATE_TEST_SUITE_P(StandIns, ProofAbsorbs, ::testing::ValuesIn(kAbsorbed),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "check print" becomes "check_print". Names must still differ after
                           // the replacement.
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// The job and prologue are owned strings because they are built at run time; the name and expected
// text are literals.
struct FailureCase {
  const char* name;
  std::string job;
  std::string prologue;  // empty: the shipped one
  unsigned timeout;
  const char* says;      // part of the message
};

std::string DamagedPrologue() {
  // The shipped stand-ins cut off in the middle of a procedure.
  const std::string shipped(*FindRawResource("PSPROOF"));
  // The search text is 16 characters long, so adding 20 keeps four characters after the opening
  // brace and leaves the procedure unclosed.
  return shipped.substr(0, shipped.find("/setpagedevice {") + 20);
}

TEST(ProofFailures, EachIsOneMessageWithoutGhostscriptsOutput) {
  const FailureCase cases[] = {
      {"damaged stand-in", Job(""), DamagedPrologue(), 20, "PostScript error"},
      {"stand-in missing a procedure set", Job("/RRCustomProcs /ProcSet findresource pop"), "%!PS\n", 20,
       "PostScript error (undefinedresource in findresource)"},
      {"job error", Job("1 0 div"), "", 20, "PostScript error (undefinedresult in div)"},
      {"job that never ends", Job("{ } loop"), "", 1, "did not finish the proof within 1 seconds"},
      {"job without a page", "%!PS\n", "", 20, "printed no page"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    const ProofRendering r = Render(c.job, c.prologue, c.timeout);
    // Ten seconds is below the 20 second time-out most cases get, so those must fail through their
    // own error and not by running out of time. The endless loop has a limit of one second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
    // Ghostscript prints this heading in its error dump, so finding it would mean raw output had
    // reached the user.
    EXPECT_EQ(r.message.find("Operand stack"), std::string::npos) << r.message;
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
  }
}

TEST(ProofFailures, WithoutGhostscriptTheMessageNamesThePackage) {
  const char* old = std::getenv("PATH");
  // Copied before PATH is changed, because setenv may invalidate the pointer getenv returned.
  const std::string path = old ? old : "";
  setenv("PATH", test::MakeTempDir("no-gs").c_str(), 1);
  const ProofRendering r = Render(Job(""));
  // PATH belongs to the whole process, so it is put back before the checks; later tests need it to
  // find Ghostscript.
  setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("package \"ghostscript\""), std::string::npos) << r.message;
}

TEST(ProofFailures, ACancelStopsGhostscriptAtOnce) {
  // A Ghostscript that would run for a minute.
  const std::string bin = test::MakeTempDir("slow-gs");
  // With exec, sleep replaces the shell, so stopping the started process stops the sleep itself.
  // Its full path is needed because PATH will hold only this folder.
  test::WriteFileOrDie(bin + "/gs", "#!/bin/sh\nexec /bin/sleep 60\n");
  // This fatal check comes before PATH is changed, since leaving the test later would skip
  // restoring it.
  ASSERT_EQ(::chmod((bin + "/gs").c_str(), 0700), 0);
  const char* old = std::getenv("PATH");
  const std::string path = old ? old : "";
  setenv("PATH", bin.c_str(), 1);
  ProofRenderRequest request;
  request.folder = test::MakeTempDir("proof-cancel");
  request.jobPath = request.folder + "/job.ps";
  test::WriteFileOrDie(request.jobPath, Job(""));
  const auto start = std::chrono::steady_clock::now();
  // Turns true 200 milliseconds after the start, so the cancel arrives during the rendering and
  // not before it. The start time is captured by value.
  request.cancelled = [start] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(200); };
  const ProofRendering r = RenderProof(request);
  setenv("PATH", path.c_str(), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "The proof was cancelled.");
}

TEST(ProofPng, SizeComesFromTheHeaderAndAnythingElseIsRefused) {
  // The length is given because the text holds NUL bytes. The 24 bytes are the 8-byte signature, 4
  // of chunk length, 4 of chunk type, and 4 each for width and height, high byte first: 0x0352 is
  // 850 and 0x044c is 1100.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x03\x52\0\0\x04\x4c", 24);
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngSize(png, w, h));
  EXPECT_EQ(w, 850);
  EXPECT_EQ(h, 1100);
  // Twenty bytes end just after the width, so the height is missing.
  EXPECT_FALSE(ReadPngSize(png.substr(0, 20), w, h));
  // Only the first six bytes change; the length and the size fields stay valid, so the refusal has
  // to come from the signature.
  EXPECT_FALSE(ReadPngSize("GIF89a" + png.substr(6), w, h));
}

}  // namespace
}  // namespace vantor
