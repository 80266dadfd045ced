// Host look-up: dotted addresses, names, reverse look-up and names that do not resolve.
#include <gtest/gtest.h>

#include "tests/socketlib/SocketTestSupport.h"

namespace vantor::test {
namespace {

struct HostCase {
  const char* name;
  int lookupName;
  bool resolves;
  const char* address;   // expected dotted address when it resolves
  const char* official;  // expected official name
};

std::string Dotted(C_InAddr address) {
  const auto* b = reinterpret_cast<const unsigned char*>(&address.s_addr);
  return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
         std::to_string(b[3]);
}

class HostEntTest : public testing::TestWithParam<HostCase> {};

TEST_P(HostEntTest, ResolvesAsExpected) {
  const HostCase& c = GetParam();
  HostPtr host(MakeHostFactory(c.name, c.lookupName));
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->Status() != 0, c.resolves);
  EXPECT_EQ(static_cast<int>(*host) != 0, c.resolves);  // operator int reports the status
  EXPECT_STREQ(host->Name(), c.official);
  if (c.resolves) {
    EXPECT_EQ(Dotted(host->Address()), c.address);
  } else {
    EXPECT_EQ(host->Address().s_addr, 0xFFFFFFFFu);
  }
}

// Names that do not resolve are all-digit names: the resolver rejects them without asking any
// name server, so the tests never leave this machine.
INSTANTIATE_TEST_SUITE_P(
    Lookups, HostEntTest,
    testing::Values(HostCase{"localhost", 0, true, "127.0.0.1", "localhost"},
                    HostCase{"127.0.0.31", 0, true, "127.0.0.31", ""},
                    HostCase{"127.0.0.1", 1, true, "127.0.0.1", "localhost"},
                    HostCase{"999.999.999.999", 0, false, "", ""},
                    HostCase{"999.999.999.999", 1, false, "", ""},
                    HostCase{nullptr, 0, false, "", ""}));

TEST(HostEntFactoryTest, ReleasingNullDoesNothing) {
  ReleaseHostFactory(nullptr);
  ReleaseSocketFactory(nullptr);
}

}  // namespace
}  // namespace vantor::test
