// A small printer model over CBasePrinter for the base class's tests: three media (Letter, A4,
// Custom), the media-size and colour-correction rows, one combo row of its own and one check
// row; plus a dialog holding every control a model touches.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/ControlSet.h"
#include "framework/Dialog.h"
#include "framework/DialogTemplate.h"
#include "framework/Resources.h"
#include "printers/BasePrinter.h"
#include "printers/PrinterContext.h"
#include "profiles/ProfileDatabase.h"
#include "tests/support/TestSupport.h"

namespace vantor::test {

constexpr int kLetterId = 86;
constexpr int kA4Id = 71;

inline const MediaSize kTestMedia[] = {
    {kLetterId, 612, 792, -15.78, 776.22, -10.32, 601.68, 591.36, 760.32, 15.9, 776.22, 10.32,
     601.68, "8.5", "11"},
    {kA4Id, 595, 842, -13.94, 828.06, -13.44, 581.56, 568.32, 814.08, 13.94, 828.02, 13.44,
     581.76, "8.26", "11.69"},
    {kStrCustom, 612, 792, -14.24, 0, -14.28, 0, 0, 0, 25.68, 0, 14.28, 0, "1", "1"},
};

class TestModel : public CBasePrinter {
 public:
  TestModel(Dialog* dialog, short displayNameId) : CBasePrinter(dialog), nameId_(displayNameId) {
    SetDefaults();
  }

  short GetMediaCount() override { return 3; }
  const MediaSize* GetMedia(short index) override {
    return index >= 0 && index < 3 ? &kTestMedia[index] : nullptr;
  }
  short GetDisplayNameId() override { return nameId_; }
  bool SupportsCalibratedRGB() override { return true; }
  bool IsCalibratedRGB() override { return m_strChoice[1] == LoadString(kStrCalibratedRGB); }

  void SetDefaults() override {
    ++defaultsCalls;
    m_strChoice[0] = LoadString(kLetterId);
    m_strChoice[1] = "None";
    m_strChoice[2] = "Normal";
    m_nCheck[0] = 1;
  }

  void InitDialogOptions() override {
    if (m_rows.empty()) {
      AddMediaSizeRow(0);
      AddColorCorrectionRow(1);
      m_rows.push_back(std::make_unique<CComboRow>(2, "Quality:", "Draft;Normal;Best"));
      m_rows.push_back(std::make_unique<CCheckRow>(0, kStrCompressImageData));
    }
    ApplyPendingReset();
    ShowRowsStep();
    m_nXRes = 300;
    m_nYRes = 600;
    m_nRefMedia = 1;
  }

  int SetCustomMediaSize(std::string width, std::string height) override {
    customSizes.push_back(width + " x " + height);
    return 1;
  }

  int defaultsCalls = 0;
  std::vector<std::string> customSizes;

 private:
  short nameId_;
};

// The model controls of the main print dialog.
inline DialogTemplate ModelControlsTemplate() {
  DialogTemplate t;
  t.id = 2004;
  auto add = [&](int id, ControlKind kind) {
    ControlTemplate c;
    c.id = id;
    c.kind = kind;
    t.controls.push_back(c);
  };
  for (int id = kFirstComboId; id <= kLastComboId; ++id) add(id, ControlKind::Combo);
  for (int id = kFirstCheckId; id <= kLastCheckId; ++id) add(id, ControlKind::Check);
  for (int id = kFirstLabelId; id <= kLastLabelId; ++id) add(id, ControlKind::Static);
  add(1031, ControlKind::Static);
  add(1055, ControlKind::Edit);
  add(1056, ControlKind::Edit);
  for (int id : {1057, 1058, 1059}) add(id, ControlKind::Static);
  return t;
}

// The items of combo `id`.
inline std::vector<std::string> Items(Dialog& dialog, int id) {
  return dialog.Controls().Get(id).items;
}

// A private, empty profile folder (or one holding `files`) with the database built over it,
// and the host image mode and measure the test chooses.
class BasePrinterTest : public ::testing::Test {
 protected:
  void UseProfileFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, bytes] : files) WriteFileOrDie(root_ + "/VNTRMTCH/" + name, bytes);
  }
  void OpenDatabase() {
    AcquireProfileDatabase();
    opened_ = true;
  }

  void SetUp() override {
    root_ = MakeTempDir("baseprinter");
    setenv("VANTORPRINT_SYSTEM_DIR", root_.c_str(), 1);
    saved_ = CurrentPrinterContext();
    CurrentPrinterContext() = PrinterContext{};
  }
  void TearDown() override {
    if (opened_) ReleaseProfileDatabase();
    unsetenv("VANTORPRINT_SYSTEM_DIR");
    CurrentPrinterContext() = saved_;
  }

  Dialog dialog_{ModelControlsTemplate()};
  std::string root_;
  bool opened_ = false;
  PrinterContext saved_;
};

}  // namespace vantor::test
