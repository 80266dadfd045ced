// A private system folder for one test: VNTRMTCH holds the chosen fixture files (and whatever
// the test writes), $VANTORPRINT_SYSTEM_DIR points at it, and the module's profile database is
// built over it for the test's lifetime.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "profiles/Profiles.h"
#include "tests/support/TestSupport.h"

namespace vantor::test {

class ProfileFolderTest : public ::testing::Test {
 protected:
  // Copies every fixture file (or only `names`) into the folder; call before Open().
  void CopyFixtures(const std::vector<std::string>& names = {}) {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(SourceDir()) / "tests/profiles/fixtures/VNTRMTCH";
    fs::create_directories(folder_);
    for (const auto& entry : fs::directory_iterator(from)) {
      const std::string name = entry.path().filename().string();
      if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end()) continue;
      fs::copy_file(entry.path(), fs::path(folder_) / name, fs::copy_options::overwrite_existing);
    }
  }
  void Write(const std::string& name, const std::string& bytes) {
    WriteFileOrDie(folder_ + "/" + name, bytes);
  }
  void Open() {
    ASSERT_FALSE(opened_);
    AcquireProfileDatabase();
    opened_ = true;
  }

  void SetUp() override {
    root_ = MakeTempDir("profiles");
    folder_ = root_ + "/VNTRMTCH";
    std::filesystem::create_directories(folder_);
    setenv("VANTORPRINT_SYSTEM_DIR", root_.c_str(), 1);
  }
  void TearDown() override {
    if (opened_) ReleaseProfileDatabase();
    unsetenv("VANTORPRINT_SYSTEM_DIR");
  }

  std::string root_;
  std::string folder_;
  bool opened_ = false;
};

}  // namespace vantor::test
