/*
 * Pins down the order in which a NameMap lists its keys, which depends on hash buckets and not
 * simply on insertion. Names in different buckets come out the same way whatever the insertion
 * order, while names sharing a bucket come out newest first. Replacing a value must leave that
 * order alone.
 */
#include "framework/NameMap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantor {
namespace {

struct Value {
  int n;
};

TEST(NameMap, ChannelNamesIterateInTheClassLibraryOrder) {
  NameMap<Value> map;
  for (const char* name : {"TCP/IP", "Local Port", "Printer Driver", "PostScript File"})
    map.SetAt(name, std::make_unique<Value>());
  // TCP/IP went in first yet is listed second, so the expected list is neither insertion order nor
  // its reverse.
  EXPECT_EQ(map.KeysInOrder(),
            (std::vector<std::string>{"PostScript File", "TCP/IP", "Printer Driver", "Local Port"}));
}

TEST(NameMap, ModelRegistryOrderFollowsBucketsThenNewestFirst) {
  // The registry's filling order; "Vantor Delma" and "Vantor Fenno" share a bucket, so the one
  // inserted later comes first.
  NameMap<Value> map;
  for (const char* n : {"Vantor Delma", "Vantor Cordo", "Vantor Estra", "Vantor Galio", "Vantor Fenno",
                        "Vantor Iver", "Vantor Jorra", "Vantor Kelto", "Vantor Lumo"})
    map.SetAt(n, std::make_unique<Value>());
  EXPECT_EQ(map.KeysInOrder(),
            (std::vector<std::string>{"Vantor Estra", "Vantor Galio", "Vantor Kelto", "Vantor Jorra",
                                      "Vantor Fenno", "Vantor Delma", "Vantor Iver", "Vantor Cordo",
                                      "Vantor Lumo"}));
}

TEST(NameMap, OrderOfNamesInDistinctBucketsIgnoresInsertionOrder) {
  std::vector<std::string> names = {"TCP/IP", "PostScript File", "Printer Driver"};
  NameMap<Value> first;
  for (const auto& n : names) first.SetAt(n, std::make_unique<Value>());
  // next_permutation stops after the last order in sorted sequence, so starting from the sorted
  // one visits all 3! = 6.
  std::sort(names.begin(), names.end());
  do {
    NameMap<Value> other;
    for (const auto& n : names) other.SetAt(n, std::make_unique<Value>());
    ASSERT_EQ(other.KeysInOrder(), first.KeysInOrder());
  } while (std::next_permutation(names.begin(), names.end()));
}

TEST(NameMap, ReplacingAValueKeepsItsPlace) {
  NameMap<Value> map;
  map.SetAt("a", std::make_unique<Value>(Value{1}));
  map.SetAt("b", std::make_unique<Value>(Value{2}));
  auto before = map.KeysInOrder();
  // Setting an existing key swaps the value only: the count stays 2 and the key does not move to
  // the front.
  map.SetAt("a", std::make_unique<Value>(Value{3}));
  EXPECT_EQ(map.KeysInOrder(), before);
  EXPECT_EQ(map.Lookup("a")->n, 3);
  EXPECT_EQ(map.GetCount(), 2u);
  EXPECT_EQ(map.Lookup("c"), nullptr);
}

}  // namespace
}  // namespace vantor
