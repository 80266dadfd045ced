// A page beyond the last is refused, as a user asking for page 2 of a photo expects: a PNG or
// JPEG file holds one page, and printing its only page instead would print what was not asked.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/ImageFile.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"

namespace vantor::host {
namespace {

struct SinglePageFile {
  const char* name;
  std::function<void(const std::string&)> write;
};

class SinglePage : public ::testing::TestWithParam<SinglePageFile> {};

TEST_P(SinglePage, OpensAsPageOneAndRefusesPageTwo) {
  const std::string path = vantor::test::MakeTempDir("single-page") + "/" + GetParam().name;
  GetParam().write(path);
  for (const int page : {0, 1}) {
    ImageOptions options;
    options.page = page;
    EXPECT_EQ(OpenImage(path, options)->Notice(), "") << "page " << page;
  }
  ImageOptions second;
  second.page = 2;
  try {
    OpenImage(path, second);
    ADD_FAILURE() << "page 2 of a one-page file was opened";
  } catch (const ImageError& e) {
    EXPECT_EQ(std::string(e.what()), path + ": there is no page 2: the file has 1 page");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SinglePage,
    ::testing::Values(SinglePageFile{"photo.png", [](const std::string& p) { test::WritePng(p, test::PngSpec{}); }},
                      SinglePageFile{"photo.jpg", [](const std::string& p) { test::WriteJpeg(p, test::JpegSpec{}); }},
                      SinglePageFile{"photo.tif", [](const std::string& p) { test::WriteTiff(p, test::TiffSpec{}); }}),
    [](const ::testing::TestParamInfo<SinglePageFile>& info) {
      std::string name = info.param.name;
      return name.substr(name.find('.') + 1);
    });

}  // namespace
}  // namespace vantor::host
