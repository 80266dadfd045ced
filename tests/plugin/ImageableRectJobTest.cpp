// The settings record of the model a job printed with holds the imageable rectangle of that
// job's medium and orientation (whole points, toward zero), not zeros.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "printers/BasePrinter.h"
#include "tests/plugin/JobFixture.h"

namespace vantor::test {
namespace {

class ImageableRectJob : public JobFixture {
 protected:
  ImageableRect SavedAfterJob(bool landscape, const std::string& media) {
    app->choice.model = "Vantor Delma";
    app->choice.media = media;
    app->choice.settings.bLandscape = landscape;
    AnswerSaveDialog(outDir + "/job.ps");
    const MemoryImage image = PatternImage(kModeGrayscale, 8, 8);
    JobHost host(ENTRYPOINT, image, false);
    host.Run();
    EXPECT_EQ(host.ResultOf(kSelectorStart), kResultOk);

    // What the next job reads back from the settings file.
    auto dialog = std::make_unique<ModelTestDialog>();
    app->BuildRegistries(dialog.get());
    DialogSettings loaded;
    app->LoadSettings(*dialog, loaded);
    CBasePrinter* model = app->SelectModel(*dialog, "Vantor Delma");
    return model ? model->m_rcImageable : ImageableRect{};
  }
};

TEST_F(ImageableRectJob, IsTheJobsMediumInItsOrientation) {
  // Delma Letter: imageable box 14.28, 25.68, 597.96, 777.84 (left, bottom, right, top).
  EXPECT_EQ(SavedAfterJob(false, "Letter"), (ImageableRect{14, 25, 597, 777}));
  EXPECT_EQ(SavedAfterJob(true, "Letter"), (ImageableRect{25, 14, 777, 597}));
}

}  // namespace
}  // namespace vantor::test
