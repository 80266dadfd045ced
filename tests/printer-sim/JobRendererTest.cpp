// Rendering saved jobs with Ghostscript after the preamble of printer stand-ins.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/printer-sim/SimTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/printer-sim/JobRenderer.h"

namespace vantor::test {
namespace {

// The job calls a procedure that only the preamble defines, in two files that must run in
// name order: the job renders only when both ran first.
class JobRendererTest : public testing::Test {
 protected:
  // The file that sorts last is written first, so listing files by creation order would fail the
  // order test. DrawBox fills a square of 72 points, which is 10 pixels a side at this resolution.
  void SetUp() override {
    m_dir = MakeTempDir("render");
    m_config.preambleDir = m_dir + "/preamble";
    m_config.resolution = 10;
    WriteFileOrDie(m_config.preambleDir + "/20-uses.ps", "/DrawBox { BoxSize dup rectfill } def");
    WriteFileOrDie(m_config.preambleDir + "/10-defines.ps", "/BoxSize 72 def\n");
    WriteFileOrDie(m_config.preambleDir + "/notes.txt", "not PostScript");
  }

  std::string m_dir;
  printersim::SimConfig m_config;
};

TEST_F(JobRendererTest, PreambleFilesAreThePsFilesInNameOrder) {
  auto files = printersim::PreambleFiles(m_config.preambleDir);
  // Stops the test before the indexing below if the count is wrong; it also shows that the .txt
  // file was left out.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(std::filesystem::path(files[0]).filename(), "10-defines.ps");
  EXPECT_EQ(std::filesystem::path(files[1]).filename(), "20-uses.ps");
}

// Pages are numbered from 1 after the job's own name, in the job's directory.
TEST_F(JobRendererTest, RendersEachPageAfterThePreamble) {
  const std::string job = m_dir + "/job-0001.prn";
  WriteFileOrDie(job, "%!PS\n0 0 DrawBox showpage\n0 0 DrawBox showpage\n");
  printersim::RenderResult result = printersim::RenderJob(job, m_config);
  EXPECT_EQ(result.error, "");
  ASSERT_EQ(result.pages.size(), 2u);
  EXPECT_EQ(result.pages[0], m_dir + "/job-0001-1.png");
  // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
  EXPECT_EQ(ReadFileOrEmpty(result.pages[1]).substr(1, 3), "PNG");
  // The intermediate file must be gone afterwards, and the job itself must be unchanged, with no
  // preamble written into it.
  EXPECT_FALSE(std::filesystem::exists(m_dir + "/job-0001.render.ps"));
  EXPECT_EQ(ReadFileOrEmpty(job), "%!PS\n0 0 DrawBox showpage\n0 0 DrawBox showpage\n");
}

TEST_F(JobRendererTest, AFailingJobIsReportedWithItsLog) {
  const std::string job = m_dir + "/job-0002.prn";
  // PostScript raises the error `undefined` for an unknown name. The result points to the log
  // file, and the log holds that error.
  WriteFileOrDie(job, "%!PS\nNoSuchProcedure showpage\n");
  printersim::RenderResult result = printersim::RenderJob(job, m_config);
  EXPECT_NE(result.error.find("job-0002.gs.log"), std::string::npos) << result.error;
  EXPECT_NE(ReadFileOrEmpty(m_dir + "/job-0002.gs.log").find("undefined"), std::string::npos);
}

// Each copy of the config breaks one setting, so the path in the error can be tied to that
// setting.
TEST_F(JobRendererTest, AMissingProgramOrPreambleIsNamed) {
  const std::string job = m_dir + "/job-0003.prn";
  WriteFileOrDie(job, "%!PS\nshowpage\n");
  printersim::SimConfig noProgram = m_config;
  noProgram.ghostscript = m_dir + "/no-such-gs";
  EXPECT_NE(printersim::RenderJob(job, noProgram).error.find("no-such-gs"), std::string::npos);
  printersim::SimConfig noPreamble = m_config;
  noPreamble.preambleDir = m_dir + "/missing";
  EXPECT_NE(printersim::RenderJob(job, noPreamble).error.find("missing"), std::string::npos);
}

// The simulator renders each job it saves when asked to.
TEST_F(JobRendererTest, SimulatorRendersTheJobsItSaves) {
  printersim::SimConfig config = TestConfig("render-sim", 1);
  config.render = true;
  config.preambleDir = m_config.preambleDir;
  config.resolution = 10;
  RunningSim sim(config, "127.0.0.50");
  int fd = ConnectToSim(sim.Address(), sim.JobPort());
  ASSERT_GE(fd, 0);
  SendAll(fd, "%!PS\n0 0 DrawBox showpage\n");
  CloseFd(fd);
  // Rendering results are read after the simulator has stopped, when the saved job has its pages
  // and error text filled in.
  sim.WaitUntilStopped();
  ASSERT_EQ(sim.Sim().Jobs().size(), 1u);
  EXPECT_EQ(sim.Sim().Jobs()[0].renderError, "");
  EXPECT_EQ(sim.Sim().Jobs()[0].pages.size(), 1u);
}

}  // namespace
}  // namespace vantor::test
