// The PostScript file channel: the save dialog, the two data formats, whole files only.
#include <gtest/gtest.h>

#include <filesystem>

#include "output/FileOutput.h"
#include "output/ProgressDlg.h"
#include "tests/output/RecordingUi.h"
#include "tests/support/TestSupport.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

// Runs the file channel against a fresh folder with scripted answers to the save dialog, and
// checks both the messages and what is left on disk. A job goes through OpenOutput, some writes
// and then CloseOutput, which makes the target appear, or Discard, which drops the data. The
// fixture shares one channel and one progress dialog within a test, so a failed write shows in the
// dialog's abort flag. The format tests at the end need no folder and use channels of their own.
class FileOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("fileout");
    target_ = dir_ + "/job.ps";
  }
  // Every entry of the folder: a leftover temporary file shows up here.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }
  bool Write(const std::string& bytes) {
    return channel_.WriteOutput(bytes.data(), static_cast<int>(bytes.size()), &progress_) != 0;
  }

  // Declared before the channel, so it is destroyed after it and still catches whatever the
  // channel might say while going away.
  test::ScopedRecordingUi ui_;
  CFileOutput channel_;
  CProgressDlg progress_;
  std::string dir_, target_;
};

TEST_F(FileOutputTest, CancellingTheSaveDialogPrintsNothingAndSaysNothing) {
  ui_->saveAnswer.reset();
  EXPECT_EQ(channel_.OpenOutput(), 0);
  EXPECT_EQ(channel_.IsOpen(), 0);
  // A dismissed dialog does not count as cancelled here, so ReportOpenError has to stay silent by
  // itself.
  EXPECT_EQ(channel_.IsCancelled(), 0);
  channel_.ReportOpenError();
  EXPECT_TRUE(ui_->messages.empty());
  EXPECT_TRUE(Entries().empty());
}

TEST_F(FileOutputTest, SaveDialogGetsTheFilterTheExtensionAndThePreviousPath) {
  ui_->saveAnswer = target_;
  ASSERT_EQ(channel_.OpenOutput(), 1);
  // Ends the first job without creating a file, so that the second OpenOutput starts from a closed
  // channel.
  channel_.Discard();
  ui_->saveAnswer.reset();
  channel_.OpenOutput();
  ASSERT_EQ(ui_->saveRequests.size(), 2u);
  EXPECT_EQ(ui_->saveRequests[0].filter, "PostScript Files (*.ps) | *.ps | All Files (*.*) | *.* ||\n");
  EXPECT_EQ(ui_->saveRequests[0].defaultExtension, "ps");
  EXPECT_EQ(ui_->saveRequests[0].initialName, "");
  // The discarded job's path is still proposed next time.
  EXPECT_EQ(ui_->saveRequests[1].initialName, target_);
  // The second dialog was dismissed, and that must not wipe the remembered path.
  EXPECT_EQ(channel_.FileName(), target_);
}

TEST_F(FileOutputTest, CompleteJobHoldsExactlyTheWrittenBytes) {
  ui_->saveAnswer = target_;
  ASSERT_EQ(channel_.OpenOutput(), 1);
  EXPECT_EQ(channel_.IsOpen(), 1);
  // The length of 10 is given because the zero byte would otherwise end the string after "\r\n".
  // Together with the line ends and the high bytes it reveals text-mode translation.
  const std::string binary("%!PS\r\n\x00\xff\x80\n", 10);
  EXPECT_TRUE(Write(binary));
  // Zero and negative lengths succeed without output; had "ignored" been written, the comparison
  // after closing would fail.
  EXPECT_EQ(channel_.WriteOutput("ignored", 0, &progress_), 1);
  EXPECT_EQ(channel_.WriteOutput("ignored", -5, &progress_), 1);
  EXPECT_TRUE(Write("showpage\r\n"));
  EXPECT_FALSE(fs::exists(target_)) << "the file appears only when the job is whole";
  channel_.CloseOutput();
  EXPECT_EQ(channel_.IsOpen(), 0);
  EXPECT_EQ(test::ReadFileOrEmpty(target_), binary + "showpage\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"job.ps"});
  EXPECT_TRUE(ui_->messages.empty());
  EXPECT_EQ(progress_.m_bAbort, 0);
}

TEST_F(FileOutputTest, JobStoppedEarlyLeavesNoPartialFileAndKeepsTheOldOne) {
  // The old content shows that the target stays untouched until the job is closed as complete.
  test::WriteFileOrDie(target_, "previous job");
  ui_->saveAnswer = target_;
  ASSERT_EQ(channel_.OpenOutput(), 1);
  EXPECT_TRUE(Write("%!PS half a job"));
  channel_.Discard();
  EXPECT_EQ(channel_.IsOpen(), 0);
  EXPECT_EQ(test::ReadFileOrEmpty(target_), "previous job");
  EXPECT_EQ(Entries(), std::vector<std::string>{"job.ps"});
  channel_.CloseOutput();  // the job flow closes after discarding: nothing changes
  EXPECT_EQ(test::ReadFileOrEmpty(target_), "previous job");
}

TEST_F(FileOutputTest, NewJobReplacesAnExistingFile) {
  // Longer than the new job on purpose: writing over it in place without truncating would leave
  // its tail behind "new".
  test::WriteFileOrDie(target_, "a much longer previous job that must not survive");
  ui_->saveAnswer = target_;
  ASSERT_EQ(channel_.OpenOutput(), 1);
  EXPECT_TRUE(Write("new"));
  channel_.CloseOutput();
  EXPECT_EQ(test::ReadFileOrEmpty(target_), "new");
}

TEST_F(FileOutputTest, CloseAndDiscardOnAClosedChannelDoNothing) {
  channel_.CloseOutput();
  channel_.Discard();
  EXPECT_EQ(channel_.IsOpen(), 0);
  EXPECT_TRUE(Entries().empty());
  EXPECT_TRUE(ui_->messages.empty());
}

TEST_F(FileOutputTest, FullDeviceIsReportedAndStopsTheJob) {
  // This Linux device can be opened, but a write to it fails for lack of space, which gives a full
  // disk on demand.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is missing";
  ui_->saveAnswer = "/dev/full";
  ASSERT_EQ(channel_.OpenOutput(), 1);
  // The very first short write has to fail, so the channel cannot keep small data in a buffer and
  // find the error at closing.
  EXPECT_FALSE(Write("%!PS the disk is full"));
  EXPECT_EQ(progress_.m_bAbort, 1);
  // Unlike the dismissed dialog, a failure the channel has already reported does set the cancelled
  // state.
  EXPECT_EQ(channel_.IsCancelled(), 1);
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_EQ(ui_->messages[0].caption, "Error");
  EXPECT_NE(ui_->messages[0].text.find("/dev/full"), std::string::npos) << ui_->messages[0].text;
  EXPECT_NE(ui_->messages[0].text.find("No space left on device"), std::string::npos) << ui_->messages[0].text;
  // Later writes fail without a second message; closing reports nothing more.
  EXPECT_FALSE(Write("more"));
  channel_.CloseOutput();
  EXPECT_EQ(ui_->messages.size(), 1u);
  // Cleaning up after the failed job must not delete or replace a target that is a device.
  EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST_F(FileOutputTest, FolderThatCannotHoldTheFileIsNamed) {
  // The parent folders do not exist, so the failure comes from opening, before a byte is written.
  ui_->saveAnswer = dir_ + "/no/such/folder/job.ps";
  EXPECT_EQ(channel_.OpenOutput(), 0);
  EXPECT_EQ(channel_.IsCancelled(), 1) << "the job flow must not add a second message";
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_NE(ui_->messages[0].text.find("no/such/folder/job.ps"), std::string::npos);
}

struct FormatCase {
  const char* port;
  int ascii;
};

class FileOutputFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FileOutputFormats, OnlyTheExactAscii85NameSelectsText) {
  CFileOutput channel;
  EXPECT_EQ(channel.SetPort(GetParam().port), 1);
  EXPECT_EQ(channel.IsAscii(), GetParam().ascii);
  std::string selected;
  channel.GetSelectedPort(selected);
  // The name is kept as given even when it matches neither format, as with the empty string.
  EXPECT_EQ(selected, GetParam().port);
}

// The match is exact: "ASCII base-85 " with its trailing blank gives 1, while the same text
// without the blank, or in lower case, falls back to binary.
INSTANTIATE_TEST_SUITE_P(Ports, FileOutputFormats,
                         ::testing::Values(FormatCase{"ASCII base-85 ", 1}, FormatCase{"Binary", 0},
                                           FormatCase{"ASCII base-85", 0}, FormatCase{"ascii base-85 ", 0},
                                           FormatCase{"", 0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(FileOutputPorts, TheTwoFormatsInOrder) {
  CFileOutput channel;
  // The trailing blank in the first entry is part of the name; dropping it here would make
  // choosing this entry select binary.
  EXPECT_EQ(channel.Ports(), (std::vector<std::string>{"ASCII base-85 ", "Binary"}));
}

}  // namespace
}  // namespace vantor
