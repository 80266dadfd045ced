// C_HostEnt: a host name or dotted address resolved to its first IPv4 address.
#include <cstring>

#include "socketlib/OstSock.h"
#include "socketlib/SystemSockets.h"

namespace {

constexpr std::uint32_t kNoAddress = 0xFFFFFFFFu;

}  // namespace

// A dotted address needs no look-up; its name is looked up only when asked for. Anything else is
// looked up as a host name.
C_HostEnt::C_HostEnt(const char* name, int lookupName) : m_address(kNoAddress), m_name{} {
  if (name == nullptr) return;
  m_address = ostsock::sys::InetAddr(name);
  std::uint32_t found = kNoAddress;
  bool haveEntry = false;
  if (m_address == kNoAddress) {
    haveEntry = ostsock::sys::HostByName(name, &found, m_name, sizeof m_name);
  } else if (lookupName != 0) {
    haveEntry = ostsock::sys::HostByAddress(m_address, &found, m_name, sizeof m_name);
  }
  if (haveEntry) {
    m_address = found;
  } else {
    std::memset(m_name, 0, sizeof m_name);
  }
}

C_HostEnt::C_HostEnt(const C_HostEnt& other) : m_address(other.m_address), m_name{} {
  std::memcpy(m_name, other.m_name, sizeof m_name);
}

C_HostEnt& C_HostEnt::operator=(const C_HostEnt& other) {
  m_address = other.m_address;
  std::memmove(m_name, other.m_name, sizeof m_name);
  return *this;
}

C_HostEnt::~C_HostEnt() = default;

C_InAddr C_HostEnt::Address() { return C_InAddr{m_address}; }

C_HostEnt::operator int() { return Status(); }

int C_HostEnt::Status() { return m_address != kNoAddress ? 1 : 0; }

const char* C_HostEnt::Name() { return m_name; }
