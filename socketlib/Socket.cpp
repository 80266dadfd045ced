// C_Socket: creation, copying, connecting, binding, listening and closing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "socketlib/OstSock.h"
#include "socketlib/SystemSockets.h"

namespace {

constexpr long kDefaultTimeOut = 1000;  // polls of 100 ms: 100 s

}  // namespace

// m_pUnsent must be null before Create runs, because Create frees it through ForgetUnsent.
C_Socket::C_Socket(int family, int type, int protocol)
    : m_buffer{}, m_socket(-1), m_nReadPos(0), m_nReadCount(0), m_nError(0), m_bExceptions(1),
      m_nTimeOut(kDefaultTimeOut), m_myName{}, m_hisName{}, m_bSkipLineFeed(0),
      m_pUnsent(nullptr), m_nUnsentLength(0), m_nUnsentSent(0), m_bSpewed(0) {
  Create(family, type, protocol);
}

// Used by Accept: takes over a handle that is already open instead of creating one, and asks the
// system for the local address.
C_Socket::C_Socket(Adopt, int handle, const C_SockAddrIn& peer)
    : m_buffer{}, m_socket(handle), m_nReadPos(0), m_nReadCount(0), m_nError(0), m_bExceptions(1),
      m_nTimeOut(kDefaultTimeOut), m_myName{}, m_hisName(peer), m_bSkipLineFeed(0),
      m_pUnsent(nullptr), m_nUnsentLength(0), m_nUnsentSent(0), m_bSpewed(0) {
  GetName();
}

// The copy shares the handle but starts with an empty read-ahead buffer, so bytes the other object
// has already read ahead stay with that object. Assignment, in contrast, copies them.
C_Socket::C_Socket(const C_Socket& other)
    : m_buffer{}, m_socket(other.m_socket), m_nReadPos(0), m_nReadCount(0),
      m_nError(other.m_nError), m_bExceptions(other.m_bExceptions), m_nTimeOut(other.m_nTimeOut),
      m_myName(other.m_myName), m_hisName(other.m_hisName), m_bSkipLineFeed(0),
      m_pUnsent(nullptr), m_nUnsentLength(0), m_nUnsentSent(0), m_bSpewed(other.m_bSpewed) {}

C_Socket& C_Socket::operator=(const C_Socket& other) {
  // Without this test, assigning an object to itself would discard its own half-sent buffer below.
  if (this == &other) return *this;
  std::memcpy(m_buffer, other.m_buffer, sizeof m_buffer);
  m_socket = other.m_socket;
  m_nReadPos = other.m_nReadPos;
  m_nReadCount = other.m_nReadCount;
  m_nError = other.m_nError;
  m_bExceptions = other.m_bExceptions;
  m_nTimeOut = other.m_nTimeOut;
  m_myName = other.m_myName;
  m_hisName = other.m_hisName;
  m_bSkipLineFeed = other.m_bSkipLineFeed;
  m_bSpewed = other.m_bSpewed;
  // The copy of a half-sent buffer stays with the object whose Write kept it.
  ForgetUnsent();
  return *this;
}

C_Socket::~C_Socket() {
  if (m_socket >= 0) ostsock::sys::CloseSocket(m_socket);
  ForgetUnsent();
}

void C_Socket::Create(int family, int type, int protocol) {
  m_nReadPos = 0;
  m_nReadCount = 0;
  m_nError = 0;
  m_bExceptions = 1;
  m_nTimeOut = kDefaultTimeOut;
  m_bSkipLineFeed = 0;
  ForgetUnsent();
  m_socket = ostsock::sys::Socket(family, type, protocol);
  if (m_socket < 0) {
    // Other members test for a negative handle or store -1 for a closed one, so any failure value
    // becomes -1.
    m_socket = -1;
    SocketError();
  }
  m_myName = C_SockAddrIn{};
  // GetName leaves m_myName alone when it fails, so the family set here is still there for Bind.
  m_myName.sin_family = static_cast<std::uint16_t>(family);
  GetName();
}

int C_Socket::GetName() {
  C_SockAddrIn name{};
  if (ostsock::sys::GetSockName(m_socket, &name) < 0) {
    SocketError();
    return 0;
  }
  m_myName = name;
  return 1;
}

// Call this right after the failing socket call, before a clean-up such as Close can replace the
// system's last error.
int C_Socket::SocketError() {
  m_nError = ostsock::sys::LastError();
  return m_nError;
}

// On failure neither `address` nor m_nError changes, so a Connect that stops here returns 0 with
// the previous Error() value. Passing 0 to C_HostEnt skips the reverse look-up of a dotted
// address, whose name is not needed here.
int C_Socket::ResolveName(const char* host, int port, C_SockAddrIn* address) {
  if (host == nullptr) return 0;
  C_HostEnt entry(host, 0);
  if (entry.Status() == 0) return 0;
  *address = C_SockAddrIn{};
  address->sin_family = static_cast<std::uint16_t>(ostsock::kAfInet);
  address->sin_addr = entry.Address();
  address->sin_port = ostsock::sys::HostToNetwork16(port);
  return 1;
}

int C_Socket::ResolveName(const char* host, const char* protocol, const char* service,
                          C_SockAddrIn* address) {
  if (service == nullptr) return 0;
  int port = ostsock::sys::ServicePort(service, protocol);
  // Port 0 stands for a service that was not found.
  if (port == 0) return 0;
  return ResolveName(host, port, address);
}

// A host that does not resolve leaves the socket open, whereas a connection refused in ConnectTo
// closes it.
int C_Socket::Connect(const char* host, int port, void* context) {
  if (!ResolveName(host, port, &m_hisName)) return 0;
  return ConnectTo(context);
}

int C_Socket::Connect(const char* host, int port) { return Connect(host, port, nullptr); }

int C_Socket::Connect(const char* host, const char* protocol, const char* service) {
  if (!ResolveName(host, protocol, service, &m_hisName)) return 0;
  return ConnectTo(nullptr);
}

// Connects to the peer in m_hisName, which the Connect overloads fill first. A hard failure closes
// the handle, so Create must run before another attempt; a time-out returns 0 with the handle
// still open. With the default of 1000 polls of 100 ms, the wait lasts up to about 100 s.
int C_Socket::ConnectTo(void* /*context*/) {
  using ostsock::sys::Wait;
  bool connected = ostsock::sys::Connect(m_socket, m_hisName) == 0;
  if (!connected) {
    int error = SocketError();
    if (error != ostsock::kEWouldBlock && error != ostsock::kEInProgress) {
      Spew();
      Close();
      return 0;
    }
    // A non-blocking connect is under way: poll until it completes, fails or time runs out.
    for (long poll = 0; poll < m_nTimeOut && !connected; ++poll) {
      Wait wait = ostsock::sys::WaitWritable(m_socket);
      if (wait == Wait::Failed) {
        // The attempt is still under way; this uses up one poll and waits on.
        if (SocketError() == ostsock::kEAlready) continue;
        Spew();
        Close();
        return 0;
      }
      if (wait == Wait::NotReady) continue;
      // Being writable does not prove success, so a second connect call asks for the outcome.
      if (ostsock::sys::Connect(m_socket, m_hisName) == 0) {
        connected = true;
        break;
      }
      int again = SocketError();
      // kEIsConn means the first attempt has completed, and kEInval is taken the same way.
      // kEAlready matches neither branch and goes on polling.
      if (again == ostsock::kEIsConn || again == ostsock::kEInval) {
        connected = true;
      } else if (again != ostsock::kEAlready) {
        Spew();
        Close();
        return 0;
      }
    }
    if (!connected) return 0;  // time-out: the attempt is left as it is
  }
  // Polling may have left kEWouldBlock or kEAlready in m_nError although the connection succeeded.
  m_nError = 0;
  m_bSpewed = 0;
  // Connecting can give the socket its local address and port, so they are read again.
  GetName();
  return 1;
}

// The peer of a failed connection, for diagnosis: on standard error (a client may be writing
// its own output to standard output), and once for a series of failed attempts.
void C_Socket::Spew() {
  if (m_bSpewed) return;
  m_bSpewed = 1;
  const auto* address = reinterpret_cast<const unsigned char*>(&m_hisName.sin_addr);
  std::fprintf(stderr, "HisName.family = %d\n", m_hisName.sin_family);
  // The port is printed as stored, in network order: on a little-endian machine port 80 shows as
  // 20480.
  std::fprintf(stderr, "HisName.port   = %d\n", m_hisName.sin_port);
  std::fprintf(stderr, "HisName.sin_addr = %d %d %d %d\n", address[0], address[1], address[2], address[3]);
}

int C_Socket::Ioctl(unsigned long command, unsigned long argument) {
  // The system may write its answer into `argument`, which is this call's own copy, so a kFionread
  // count does not reach the caller. ReadyToRead calls IoctlSocket itself for that reason.
  int result = ostsock::sys::IoctlSocket(m_socket, command, &argument);
  if (result < 0) {
    std::fprintf(stderr, "ioctl: rc = %d\n", result);
    SocketError();
    return 0;
  }
  return 1;
}

int C_Socket::Close() {
  if (m_socket >= 0) ostsock::sys::CloseSocket(m_socket);
  // Keeps the destructor or a second Close from closing a handle number the system may have given
  // out again.
  m_socket = -1;
  ForgetUnsent();
  return 1;
}

int C_Socket::Bind(int port) {
  m_myName.sin_port = ostsock::sys::HostToNetwork16(port);
  if (ostsock::sys::Bind(m_socket, m_myName) < 0) {
    std::fprintf(stderr, "Bind: Error %d\r\n", SocketError());
    return 0;
  }
  // After binding to port 0 the system has chosen the port, and this reads it back for MyPort.
  GetName();
  return 1;
}

int C_Socket::Listen() {
  if (ostsock::sys::Listen(m_socket, 1) < 0) {
    std::fprintf(stderr, "Listen: Error %d\r\n", SocketError());
    return 0;
  }
  return 1;
}

// The caller owns the returned object. It starts with the default time-out and with exceptions on,
// whatever this listening socket has set.
C_Socket* C_Socket::Accept() {
  C_SockAddrIn peer{};
  int handle = ostsock::sys::Accept(m_socket, &peer);
  if (handle < 0) {
    SocketError();
    return nullptr;
  }
  auto* accepted = new (std::nothrow) C_Socket(Adopt{}, handle, peer);
  // No object took over the handle, so it is closed here or it would leak.
  if (accepted == nullptr) ostsock::sys::CloseSocket(handle);
  return accepted;
}

// Counted in 100 ms polls, not milliseconds: 50 gives about 5 s. With 0, Read reports a time-out
// without polling at all.
void C_Socket::SetTimeOut(long polls) { m_nTimeOut = polls; }

int C_Socket::ShutdownSend() {
  if (ostsock::sys::ShutdownSend(m_socket) < 0) {
    SocketError();
    return 0;
  }
  return 1;
}

// Returns through m_pUnsent: null when no copy could be kept.
void C_Socket::KeepUnsent(const char* data, int length, int sent) {
  ForgetUnsent();
  // malloc(0) may return null, which Write would take for a failed copy and answer by closing the
  // socket; hence at least 1 byte.
  m_pUnsent = static_cast<char*>(std::malloc(length > 0 ? static_cast<size_t>(length) : 1));
  if (m_pUnsent == nullptr) return;
  std::memcpy(m_pUnsent, data, static_cast<size_t>(length));
  m_nUnsentLength = length;
  m_nUnsentSent = sent;
}

// Write takes a non-null m_pUnsent as the sign of a half-sent buffer, so pointer and counts are
// reset together.
void C_Socket::ForgetUnsent() {
  std::free(m_pUnsent);
  m_pUnsent = nullptr;
  m_nUnsentLength = 0;
  m_nUnsentSent = 0;
}
