// Jobs into the file channel that do not end normally: a cancelled dialog or save dialog, a
// host that stops early, a cancel, a host error, a full disk and an image too wide for the
// prolog's strings. None may leave a partial file the user did not ask to keep.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/plugin/JobFixture.h"

namespace vantor::test {
namespace {

namespace fs = std::filesystem;

class FileJob : public JobFixture {
 protected:
  // Names of the files in the output folder.
  std::vector<std::string> OutputFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(outDir)) names.push_back(entry.path().filename().string());
    return names;
  }
  // A rectangle whose right edge is not beyond its left asks the host for no pixels; one that is
  // all zeros counts as empty.
  bool RequestIsEmpty(const ExportRecord& r) const { return r.theRect.right <= r.theRect.left; }
};

// The job can be cancelled at two points. Choices are saved once the main dialog is accepted, so
// cancelling the save dialog afterwards still leaves a settings file.
TEST_F(FileJob, CancelledDialogOrSaveDialogPrintsNothing) {
  const struct {
    const char* name;
    int dialogResult;
    bool answerSaveDialog;
    bool settingsSaved;
  } cases[] = {
      {"dialog cancelled", IDCANCEL, true, false},
      {"save dialog cancelled", IDOK, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a settings file, so whether one exists at the end depends on that
    // case alone.
    fs::remove(SettingsPath());
    app->choice.dialogResult = c.dialogResult;
    // An empty script gives the save dialog no answer, which counts as cancelling it.
    if (c.answerSaveDialog) AnswerSaveDialog(outDir + "/never.ps");
    else scripted->SetScript("");
    const MemoryImage image = PatternImage(kModeGrayscale, 10, 10);
    JobHost host(ENTRYPOINT, image, false);
    host.Run();
    EXPECT_EQ(host.ResultOf(kSelectorStart), 0);
    EXPECT_EQ(host.ResultOf(kSelectorFinish), 0);
    EXPECT_EQ(host.continueCalls, 0);
    EXPECT_TRUE(RequestIsEmpty(host.record));
    EXPECT_TRUE(OutputFiles().empty());
    EXPECT_TRUE(scripted->Messages().empty());
    EXPECT_EQ(platform::FileExists(SettingsPath()), c.settingsSaved);
    EXPECT_EQ(app->CurrentChannel(), nullptr) << "the registries are freed";
  }
}

// The job breaks off in two ways: the host stops after five Continue calls, or advanceState fails
// with -108. The error code has to come back to the host as the result of Continue, and Finish
// still has to clean up.
TEST_F(FileJob, AJobThatDoesNotCompleteLeavesNoFile) {
  const struct {
    const char* name;
    bool advanceState;
    int continueLimit;
    int advanceStateError;
    int16_t lastContinueResult;
  } cases[] = {
      {"host stops calling Continue", false, 5, 0, 0},
      {"advanceState reports an error", true, 1, -108, -108},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = outDir + "/partial.ps";
    AnswerSaveDialog(out);
    const MemoryImage image = PatternImage(kModeRGB, 20, 50);
    JobHost host(ENTRYPOINT, image, c.advanceState);
    host.advanceStateError = c.advanceStateError;
    host.Run(c.continueLimit);
    EXPECT_EQ(host.calls.back().selector, kSelectorFinish);
    EXPECT_EQ(host.ResultOf(kSelectorStart), 0);
    // Finish is the last call in the list, so the one before it is the last Continue.
    EXPECT_EQ(host.calls[host.calls.size() - 2].result, c.lastContinueResult);
    // Fewer rows than the image's 50 prove that the job really stopped short, so the empty folder
    // is not the result of a job that never broke off.
    EXPECT_LT(host.requestedRows.size(), 50u);
    EXPECT_TRUE(OutputFiles().empty()) << "no job file and no temporary file";
  }
}

TEST_F(FileJob, CancelStopsAtTheNextRowAndLeavesThePreviousJobUntouched) {
  const std::string out = outDir + "/cancelled.ps";
  const MemoryImage image = PatternImage(kModeGrayscale, 16, 40);
  for (bool advanceState : {false, true}) {
    SCOPED_TRACE(advanceState ? "advanceState" : "per call");
    // Written anew in each pass, so the check for unchanged contents does not depend on the pass
    // before. The job must not touch the chosen file until it has completed.
    WriteFileOrDie(out, "the previous job");
    AnswerSaveDialog(out);
    JobHost host(ENTRYPOINT, image, advanceState);
    host.abortAfterRows = 4;  // the host says stop before the fourth row is taken
    host.Run();
    EXPECT_EQ(host.calls[host.calls.size() - 2].result, kResultCancelled);
    EXPECT_EQ(host.ResultOf(kSelectorFinish), 0);
    // The stop comes at the fourth row, so progress was reported for 4 - 1 = 3 rows.
    ASSERT_EQ(host.progress.size(), 3u);
    EXPECT_EQ(ReadFileOrEmpty(out), "the previous job");
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{"cancelled.ps"}) << "no temporary file is left";
  }
}

TEST_F(FileJob, AFullDiskIsReportedAndTheHostToldOfTheFailure) {
  // On Linux this device can be opened, but writing to it fails as if the disk were full.
  AnswerSaveDialog("/dev/full");
  const MemoryImage image = PatternImage(kModeGrayscale, 10, 10);
  JobHost host(ENTRYPOINT, image, false);
  host.Run();
  EXPECT_EQ(host.ResultOf(kSelectorStart), kResultCancelled);
  // The failure already shows in Start, so the host is not asked for a single row.
  EXPECT_EQ(host.continueCalls, 0);
  ASSERT_EQ(scripted->Messages().size(), 1u);
  EXPECT_NE(scripted->Messages()[0].text.find("/dev/full"), std::string::npos);
  EXPECT_EQ(host.ResultOf(kSelectorFinish), 0);
}

TEST_F(FileJob, ARowTooLongForThePrologsStringsIsRefusedBeforeAnythingIsOpened) {
  AnswerSaveDialog(outDir + "/wide.ps");
  // 22000 RGB pixels in one pass: 66000 bytes a row, more than one string holds.
  const MemoryImage image = PatternImage(kModeRGB, 22000, 2);
  JobHost host(ENTRYPOINT, image, false);
  host.Run();
  EXPECT_EQ(host.ResultOf(kSelectorStart), kResultCancelled);
  EXPECT_TRUE(RequestIsEmpty(host.record));
  ASSERT_EQ(scripted->Messages().size(), 1u);
  // The message has to name the row's size, so the user can see why the image was refused.
  EXPECT_NE(scripted->Messages()[0].text.find("66000"), std::string::npos);
  EXPECT_TRUE(OutputFiles().empty());
  EXPECT_EQ(scripted->PendingLines(), 1u) << "the save dialog was never shown";
}

}  // namespace
}  // namespace vantor::test
