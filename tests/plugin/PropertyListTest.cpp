// The plug-in property list the host reads, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "plugin/PluginExports.h"

namespace {

TEST(PropertyList, MatchesTheHostsLayoutByteForByte) {
  const std::vector<unsigned char> expected = {
      0x01, 0x00,                                // resource version 1
      0x00, 0x00, 0x00, 0x00,                    // list version 0
      0x05, 0x00, 0x00, 0x00,                    // five properties
      // kind: export module
      'M', 'I', 'B', '8', 'd', 'n', 'i', 'k', 0, 0, 0, 0, 4, 0, 0, 0, 'M', 'E', 'B', '8',
      // name: the menu text as a Pascal string
      'M', 'I', 'B', '8', 'e', 'm', 'a', 'n', 0, 0, 0, 0, 16, 0, 0, 0,
      14, 'V', 'a', 'n', 't', 'o', 'r', 'P', 'r', 'i', 'n', 't', '.', '.', '.', 0,
      // vers: 4.0
      'M', 'I', 'B', '8', 's', 'r', 'e', 'v', 0, 0, 0, 0, 4, 0, 0, 0, 0x00, 0x00, 0x04, 0x00,
      // wx86: the entry function's name
      'M', 'I', 'B', '8', '6', '8', 'x', 'w', 0, 0, 0, 0, 12, 0, 0, 0,
      'E', 'N', 'T', 'R', 'Y', 'P', 'O', 'I', 'N', 'T', 0, 0,
      // mode: the ten classic modes
      'M', 'I', 'B', '8', 'e', 'd', 'o', 'm', 0, 0, 0, 0, 4, 0, 0, 0, 0xFF, 0xC0, 0x00, 0x00,
  };
  ASSERT_EQ(expected.size(), 130u);
  ASSERT_EQ(sizeof PluginPropertyList, 130u);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(PluginPropertyList[i], expected[i]) << "byte " << i;
}

}  // namespace
