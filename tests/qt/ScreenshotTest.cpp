// Pictures of the main dialog as the plug-in shows it, for three printer models, written to the
// build folder's Testing/screenshots/ for a person to look at. The test checks only that the
// dialog laid out and rendered.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "plugin/PrintPlugInApp.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/PrintOptionsDlg.h"
#include "ui/qt/QtUi.h"

namespace vantor::test {
namespace {

TEST(MainDialogScreenshots, ThreeModels) {
  TestApplication();
  const std::string config = MakeTempDir("qt-config");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("VANTORPRINT_MEASURE", "us", 1);
  auto previous = SetUi(std::make_unique<QtUi>());
  const std::filesystem::path folder = VANTOR_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  {
    // The host's record: a 300 x 150 RGB image at 100 pixels per inch.
    ExportRecord record{};
    record.imageMode = kModeRGB;
    record.imageSize.h = 300;
    record.imageSize.v = 150;
    record.imageHRes = record.imageVRes = 100 << 16;
    CPrintPlugInApp app;
    app.m_pRecord = &record;
    auto dialog = std::make_unique<CPrintOptionsDlg>(app);
    app.BuildRegistries(dialog.get());
    DialogView view(*dialog);
    view.Open();
    view.show();

    std::vector<std::string> models;
    app.GetModelNames(models);
    ASSERT_GE(models.size(), 3u);
    const std::string chosen[] = {"Vantor Lumo", "Vantor Kelto", "Vantor Cordo"};
    for (const std::string& model : chosen) {
      if (std::find(models.begin(), models.end(), model) == models.end()) {
        ADD_FAILURE() << model << " is not registered";
        continue;
      }
      Choose(view, printdlg::kModel, model);
      ExpectWidgetsMatchControls(view);
      view.adjustSize();
      const QPixmap shot = view.grab();
      EXPECT_GT(shot.width(), 300);
      std::string file = model;
      std::replace(file.begin(), file.end(), ' ', '-');
      EXPECT_TRUE(shot.save(QString::fromStdString((folder / (file + ".png")).string()), "PNG")) << file;
    }
  }
  SetUi(std::move(previous));
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("VANTORPRINT_MEASURE");
}

}  // namespace
}  // namespace vantor::test
