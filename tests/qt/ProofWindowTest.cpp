// The Proof... button of the main dialog on the offscreen platform: the job the dialog would
// print is rendered by Ghostscript and shown in the proof window (a picture of it goes to the
// build folder's Testing/screenshots/), and without Ghostscript a message names the package.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QPixmap>
#include <QtWidgets/QPushButton>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "plugin/PrintPlugInApp.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/PrintOptionsDlg.h"
#include "ui/qt/ProofWindow.h"
#include "ui/qt/QtUi.h"

namespace vantor::test {
namespace {

// The host of the test: a 60 x 40 RGB image at 30 pixels per inch (2 x 1.33 in), rows handed
// out through advanceState as an editor does.
struct ImageHost {
  static constexpr int kWidth = 60, kHeight = 40;
  static inline ExportRecord* record = nullptr;
  static inline std::vector<uint8_t> row = std::vector<uint8_t>(kWidth * 3);

  static int16_t VNTR_CALL Advance() {
    const int y = record->theRect.top;
    for (int x = 0; x < kWidth; ++x) {
      row[x * 3 + 0] = static_cast<uint8_t>(40 + x * 3);
      row[x * 3 + 1] = static_cast<uint8_t>(30 + y * 4);
      row[x * 3 + 2] = static_cast<uint8_t>(150 - x);
    }
    // Planes loPlane..hiPlane of the row, samples of one pixel adjacent.
    const int lo = record->loPlane, hi = record->hiPlane, n = hi - lo + 1;
    static std::vector<uint8_t> planes;
    planes.resize(kWidth * n);
    for (int x = 0; x < kWidth; ++x)
      for (int p = 0; p < n; ++p) planes[x * n + p] = row[x * 3 + lo + p];
    record->data = planes.data();
    record->rowBytes = kWidth * n;
    return 0;
  }
};

class ProofButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    config_ = MakeTempDir("qt-proof");
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    setenv("VANTORPRINT_MEASURE", "us", 1);
    auto ui = std::make_unique<QtUi>();
    ui_ = ui.get();
    previous_ = SetUi(std::move(ui));
    record_.imageMode = kModeRGB;
    record_.imageSize.h = ImageHost::kWidth;
    record_.imageSize.v = ImageHost::kHeight;
    record_.imageHRes = record_.imageVRes = 30 << 16;
    record_.maxData = 1 << 24;
    record_.advanceState = &ImageHost::Advance;
    ImageHost::record = &record_;
    app_.m_pRecord = &record_;
    app_.OnPrepare();
    dialog_ = std::make_unique<CPrintOptionsDlg>(app_);
    app_.BuildRegistries(dialog_.get());
    view_ = std::make_unique<DialogView>(*dialog_);
    view_->Open();
    view_->show();
  }
  void TearDown() override {
    view_.reset();
    app_.FreeRegistries();
    dialog_.reset();
    SetUi(std::move(previous_));
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("VANTORPRINT_MEASURE");
  }
  QPushButton* ProofButton() { return view_->findChild<QPushButton*>("proofButton"); }

  std::string config_;
  QtUi* ui_ = nullptr;
  std::unique_ptr<UiServices> previous_;
  ExportRecord record_{};
  CPrintPlugInApp app_;
  std::unique_ptr<CPrintOptionsDlg> dialog_;
  std::unique_ptr<DialogView> view_;
};

TEST_F(ProofButtonTest, ShowsTheRenderedSheetBesidePrint) {
  Choose(*view_, printdlg::kModel, "Vantor Lumo");
  QPushButton* proof = ProofButton();
  ASSERT_NE(proof, nullptr);
  EXPECT_EQ(proof->text().toStdString(), "Proof...");

  const std::filesystem::path folder = VANTOR_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  QSize sheet, shot;
  ui_->SetProofWindowListener([&](QDialog& window) {
    QTimer::singleShot(0, &window, [&] {
      auto& proofWindow = static_cast<ProofWindow&>(window);
      sheet = proofWindow.Sheet().size();
      const QPixmap picture = window.grab();
      shot = picture.size();
      EXPECT_TRUE(picture.save(QString::fromStdString((folder / "Proof-window.png").string()), "PNG"));
      window.accept();
    });
  });
  ModalRobot robot;
  Click(proof);
  EXPECT_TRUE(robot.Messages().empty()) << robot.Messages().front().text;
  // Letter at the window's 100 dpi.
  EXPECT_EQ(sheet, QSize(850, 1100));
  EXPECT_GT(shot.width(), 300);
  // Nothing is saved by a proof.
  EXPECT_FALSE(std::filesystem::exists(config_ + "/vantorprint/VNTRPRNT.ini"));
}

TEST_F(ProofButtonTest, WithoutGhostscriptTheMessageNamesThePackage) {
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", MakeTempDir("no-gs").c_str(), 1);
  bool windowShown = false;
  ui_->SetProofWindowListener([&](QDialog& window) {
    windowShown = true;
    QTimer::singleShot(0, &window, &QDialog::accept);
  });
  ModalRobot robot;
  Click(ProofButton());
  setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(windowShown);
  ASSERT_EQ(robot.Messages().size(), 1u);
  EXPECT_NE(robot.Messages()[0].text.find("\"ghostscript\""), std::string::npos) << robot.Messages()[0].text;
}

// While Ghostscript renders, the wait cursor is up; it goes when the message or the window comes.
TEST(QtProof, RendersUnderTheWaitCursor) {
  TestApplication();
  struct Source : ProofSource {
    ProofSheet Render(const ProofOptions& options) override {
      const QCursor* cursor = QApplication::overrideCursor();
      waiting = cursor && cursor->shape() == Qt::WaitCursor;
      dpi = options.dpi;
      ProofSheet sheet;
      sheet.message = "The job stopped with a PostScript error.";
      return sheet;
    }
    bool waiting = false;
    int dpi = 0;
  } source;
  QtUi ui;
  ModalRobot robot;
  ui.ShowProof(source);
  EXPECT_TRUE(source.waiting);
  EXPECT_EQ(source.dpi, 100);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ASSERT_EQ(robot.Messages().size(), 1u);
  EXPECT_EQ(robot.Messages()[0].text, "The job stopped with a PostScript error.");
}

}  // namespace
}  // namespace vantor::test
