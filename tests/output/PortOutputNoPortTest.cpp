// The local port channel with no port chosen (a machine without printer devices) cannot open,
// and its message says so instead of naming an empty port.
#include <gtest/gtest.h>

#include "output/PortOutput.h"
#include "tests/output/RecordingUi.h"

namespace vantor {
namespace {

TEST(PortOutputNoPort, CannotOpenAndSaysThereIsNoPort) {
  test::ScopedRecordingUi ui;
  CPortOutput channel;
  channel.SetPort("");
  EXPECT_EQ(channel.OpenOutput(), 0);
  channel.ReportOpenError();
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text.find("Could Not Attach to the Printer on ."), std::string::npos) << ui->messages[0].text;
  EXPECT_NE(ui->messages[0].text.find("No local printer port is chosen"), std::string::npos) << ui->messages[0].text;
  EXPECT_EQ(ui->messages[0].caption, "Error");
}

}  // namespace
}  // namespace vantor
