// The built module driven as the editor drives it, with the real main dialog run by an
// automation script: choices made in the dialog reach the job, the settings file carries them
// to the next job, and a cancelled dialog prints nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/Archive.h"
#include "platform/Platform.h"
#include "hostapi/ExportRecord.h"
#include "tests/plugin/JobHost.h"
#include "tests/support/TestSupport.h"

namespace vantor::test {
namespace {

// The module is loaded once for the suite, while each test gets its own configuration and output
// folders, so settings saved by one test do not become the starting choices of another.
class DialogJob : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Set before the module is loaded, so code that runs at load time already finds it.
    setenv("VANTORPRINT_SYSTEM_DIR", MakeTempDir("dialog-system").c_str(), 1);
    const std::string path = BinDir() + "/libVNTRPRNT.so";
    std::string error;
    module_ = platform::LoadLibrary(path, &error);
    ASSERT_NE(module_, nullptr) << error;
    entry_ = reinterpret_cast<VEntryPoint>(platform::GetProcAddress(module_, "ENTRYPOINT"));
    setScript_ = reinterpret_cast<VSetDialogScript>(platform::GetProcAddress(module_, "SetDialogScript"));
  }
  static void TearDownTestSuite() {
    if (module_) platform::FreeLibrary(module_);
    module_ = nullptr;
    unsetenv("VANTORPRINT_SYSTEM_DIR");
  }
  void SetUp() override {
    ASSERT_NE(entry_, nullptr);
    config_ = MakeTempDir("dialog-config");
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    out_ = MakeTempDir("dialog-out");
  }
  void TearDown() override {
    // Drops the script, so lines a test left unused cannot answer the dialogs of the next one.
    setScript_(nullptr);
    unsetenv("XDG_CONFIG_HOME");
  }

  // One whole job with `script` answering the dialogs.
  std::unique_ptr<JobHost> Print(const MemoryImage& image, const std::string& script, bool advanceState) {
    // The script has to be in place before the host runs, since the dialog comes up during the
    // job. The host is returned after its run, ready for its recorded calls and rows to be
    // checked.
    setScript_(script.c_str());
    auto host = std::make_unique<JobHost>(entry_, image, advanceState);
    host->Run();
    return host;
  }

  static inline void* module_ = nullptr;
  static inline VEntryPoint entry_ = nullptr;
  static inline VSetDialogScript setScript_ = nullptr;
  std::string config_, out_;
};

// The exact end expected after the image data, used to find the rows by counting back from the end
// of the job.
const std::string kTrailer = "\n%%EndData\r\nshowpage\r\nend\r\n";

TEST_F(DialogJob, ChoicesInTheDialogReachTheJobWithAndWithoutAdvanceState) {
  const MemoryImage image = PatternImage(kModeGrayscale, 30, 12);
  for (bool advanceState : {false, true}) {
    SCOPED_TRACE(advanceState ? "advanceState" : "per call");
    const std::string path = out_ + (advanceState ? "/a.ps" : "/b.ps");
    // The select and option lines set controls, save-as answers the file dialog and press 1
    // accepts. Compression is turned off so that the rows in the job can be compared with the
    // image's pixels directly.
    auto host = Print(image,
                      "select 1001 PostScript File\nselect 1002 Binary\nselect 1003 Vantor Lumo\n"
                      "option Compress Image Data off\n"
                      "save-as " + path + "\npress 1\n",
                      advanceState);
    for (const HostCall& call : host->calls) EXPECT_EQ(call.result, 0) << "selector " << call.selector;
    EXPECT_EQ(host->requestedRows.size(), 12u);
    const std::string job = ReadFileOrEmpty(path);
    // 30 x 12 grayscale pixels make 360 bytes. The check is fatal because the subtraction below is
    // unsigned and would wrap around on a shorter job.
    ASSERT_GT(job.size(), 360 + kTrailer.size());
    EXPECT_EQ(job.rfind("%!PS", 0), 0u);
    EXPECT_NE(job.find("false SetASCII85"), std::string::npos);
    // Binary rows, unpacked, then the trailer.
    std::string rows(reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size());
    // Counting from the end avoids depending on the length of the prolog, and it also proves that
    // nothing follows the trailer.
    EXPECT_EQ(job.substr(job.size() - kTrailer.size() - rows.size()), rows + kTrailer);
  }
}

TEST_F(DialogJob, TheNextJobStartsFromTheSavedChoices) {
  const MemoryImage image = PatternImage(kModeRGB, 8, 4);
  // First run: the file channel's first port is ASCII85.
  auto first = Print(image, "select 1001 PostScript File\nsave-as " + out_ + "/first.ps\npress 1\n", false);
  EXPECT_EQ(first->ResultOf(kSelectorStart), 0);
  EXPECT_NE(ReadFileOrEmpty(out_ + "/first.ps").find("true SetASCII85"), std::string::npos);
  const std::string settings = ReadFileOrEmpty(platform::ConfigFilePath(".ini"));
  ASSERT_FALSE(settings.empty());
  Archive ar(settings);
  EXPECT_EQ(ar.ReadU16(), 10);
  // The archive is read in sequence, so the four values between the leading 10 and the channel
  // name have to be consumed first.
  for (int i = 0; i < 4; ++i) ar.ReadU16();
  EXPECT_EQ(ar.ReadString(), "PostScript File");

  // Second run chooses Binary; the third, told nothing, keeps it.
  Print(image, "select 1002 Binary\nsave-as " + out_ + "/second.ps\npress 1\n", false);
  Print(image, "save-as " + out_ + "/third.ps\npress 1\n", false);
  // The first run showed that a job without a choice gets ASCII85, so Binary in the third file can
  // only come from the saved settings.
  EXPECT_NE(ReadFileOrEmpty(out_ + "/third.ps").find("false SetASCII85"), std::string::npos);
}

TEST_F(DialogJob, ACancelledDialogPrintsNothing) {
  const MemoryImage image = PatternImage(kModeGrayscale, 8, 8);
  // Two ways to cancel: pressing control 2, and a script that runs out before any button is
  // pressed.
  for (const char* script : {"press 2\n", ""}) {
    SCOPED_TRACE(script);
    auto host = Print(image, std::string("save-as ") + out_ + "/never.ps\n" + script, false);
    // Cancelling is not an error to the host: Start returns 0, and no Continue call follows.
    EXPECT_EQ(host->ResultOf(kSelectorStart), 0);
    EXPECT_EQ(host->continueCalls, 0);
    EXPECT_FALSE(platform::FileExists(out_ + "/never.ps"));
    EXPECT_FALSE(platform::FileExists(platform::ConfigFilePath(".ini"))) << "nothing saved";
  }
}

}  // namespace
}  // namespace vantor::test
