// The save dialog's Windows filter as Qt name filters.
#include <gtest/gtest.h>

#include "ui/qt/FileFilter.h"

namespace vantor {
namespace {

struct FilterCase {
  const char* windows;
  std::vector<std::string> qt;
};

TEST(FileFilter, WindowsPairsBecomeQtNameFilters) {
  const FilterCase cases[] = {
      {"PostScript Files (*.ps)|*.ps|All Files (*.*)|*.*||", {"PostScript Files (*.ps)", "All Files (*)"}},
      {"Images|*.tif;*.png||", {"Images (*.tif *.png)"}},
      {"Broken|", {}},
      {"", {}},
      {"|*.ps||", {"*.ps"}},
  };
  for (const FilterCase& c : cases) EXPECT_EQ(ToQtNameFilters(c.windows), c.qt) << c.windows;
}

}  // namespace
}  // namespace vantor
