// A channel that refuses some writes of the image data (a busy device that may recover): the
// job offers the same bytes again on the next call and, once they are taken, goes on; the
// finished job is byte for byte the job of a channel that never refused.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "output/FileOutput.h"
#include "tests/plugin/JobFixture.h"

namespace vantor::test {
namespace {

// The file channel, refusing the writes whose numbers (from 1, the prolog) are in `refuse`.
class RefusingFileOutput : public CFileOutput {
 public:
  explicit RefusingFileOutput(std::set<int> refuse) : refuse_(std::move(refuse)) {}
  int WriteOutput(const void* data, int length, CProgressDlg* progress) override {
    if (refuse_.count(++calls)) return 0;
    return CFileOutput::WriteOutput(data, length, progress);
  }
  int calls = 0;

 private:
  std::set<int> refuse_;
};

using RefusedWrite = JobFixture;

TEST_F(RefusedWrite, TheSameBytesAreOfferedAgainAndTheJobIsUnchanged) {
  // Packed ASCII85 data of about 2.5 MB: several large writes, and the ASCII85 carry crosses
  // every one of them.
  const MemoryImage image = PatternImage(kModeRGB, 2000, 300);
  app->choice.port = "ASCII base-85";
  app->choice.compress = true;

  const std::string clean = outDir + "/clean.ps";
  AnswerSaveDialog(clean);
  JobHost first(ENTRYPOINT, image, true);
  first.Run();
  ASSERT_EQ(first.ResultOf(kSelectorFinish), 0);

  for (const std::set<int>& refuse : {std::set<int>{3}, std::set<int>{3, 4, 6}}) {
    RefusingFileOutput channel(refuse);
    app->choice.channelInstead = &channel;
    const std::string retried = outDir + "/retried.ps";
    AnswerSaveDialog(retried);
    JobHost host(ENTRYPOINT, image, true);
    host.Run();
    app->choice.channelInstead = nullptr;
    EXPECT_EQ(host.ResultOf(kSelectorFinish), 0);
    EXPECT_GT(channel.calls, 5);
    // Each refusal asks the host for the row it left off at once more.
    EXPECT_EQ(host.requestedRows.size(), first.requestedRows.size() + refuse.size());
    EXPECT_EQ(ReadFileOrEmpty(retried), ReadFileOrEmpty(clean));
  }
}

}  // namespace
}  // namespace vantor::test
