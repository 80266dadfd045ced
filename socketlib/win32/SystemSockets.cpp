// Windows Sockets implementation of the socket calls the library uses. The error codes are the
// system's own, so LastError() passes WSAGetLastError() through.
// The library's header first: the system's headers define s_addr as a macro.
#include "socketlib/SystemSockets.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>
#include <set>

static_assert(sizeof(C_SockAddrIn) == sizeof(sockaddr_in), "C_SockAddrIn must match sockaddr_in");
static_assert(sizeof(C_InAddr) == sizeof(in_addr), "C_InAddr must match in_addr");

namespace ostsock::sys {
namespace {

// Socket handles are small numbers on every Windows version; the classes keep them as int.
SOCKET ToHandle(int socket) { return socket < 0 ? INVALID_SOCKET : static_cast<SOCKET>(socket); }

// Sockets switched to non-blocking through IoctlSocket. Windows cannot be asked for a socket's
// mode, and Send must put a blocking socket back the way it found it. One thread only.
std::set<int>& NonBlocking() {
  static std::set<int> sockets;
  return sockets;
}

int Failed(int result) {
  // WSAGetLastError is per thread, as the classes expect; nothing to record.
  return result;
}

int Checked(int result) { return result == SOCKET_ERROR ? Failed(-1) : result; }

sockaddr_in ToSystem(const C_SockAddrIn& address) {
  sockaddr_in out{};
  out.sin_family = static_cast<ADDRESS_FAMILY>(address.sin_family);
  out.sin_port = address.sin_port;
  std::memcpy(&out.sin_addr, &address.sin_addr, sizeof out.sin_addr);
  return out;
}

C_SockAddrIn FromSystem(const sockaddr_in& address) {
  C_SockAddrIn out{};
  out.sin_family = address.sin_family;
  out.sin_port = address.sin_port;
  std::memcpy(&out.sin_addr, &address.sin_addr, sizeof out.sin_addr);
  return out;
}

Wait WaitFor(int socket, bool write) {
  if (socket < 0) {
    ::WSASetLastError(kENotSock);
    return Wait::Failed;
  }
  fd_set set;
  FD_ZERO(&set);
  FD_SET(ToHandle(socket), &set);
  // A failed connect shows in the exception set, not the write set.
  fd_set failed;
  FD_ZERO(&failed);
  FD_SET(ToHandle(socket), &failed);
  timeval limit{0, 100 * 1000};
  const int result = ::select(0, write ? nullptr : &set, write ? &set : nullptr, &failed, &limit);
  if (result == SOCKET_ERROR) return Wait::Failed;
  if (result == 0) return Wait::NotReady;
  if (FD_ISSET(ToHandle(socket), &failed)) {
    // Report the connection's own error, as the next call would on other systems.
    int error = 0;
    int size = sizeof error;
    ::getsockopt(ToHandle(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
    ::WSASetLastError(error != 0 ? error : kEConnRefused);
    return Wait::Failed;
  }
  // An error also counts as ready: the next call reports what happened.
  return Wait::Ready;
}

bool CopyEntry(const hostent* entry, std::uint32_t* address, char* officialName, int nameSize) {
  if (entry == nullptr || entry->h_addrtype != AF_INET || entry->h_length != 4 ||
      entry->h_addr_list == nullptr || entry->h_addr_list[0] == nullptr) {
    return false;
  }
  std::memcpy(address, entry->h_addr_list[0], 4);
  std::memset(officialName, 0, nameSize);
  if (entry->h_name != nullptr) std::strncpy(officialName, entry->h_name, nameSize - 1);
  return true;
}

}  // namespace

// Windows Sockets 1.1 is all the library uses. The matching WSACleanup is never called: the
// library stays usable until the process ends.
bool StartSockets() {
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(1, 1), &data) == 0;
  }();
  return started;
}

int LastError() { return ::WSAGetLastError(); }
void SetLastError(int code) { ::WSASetLastError(code); }

// System error numbers are already Windows Sockets codes here.
int MapErrno(int error) { return error; }

int Socket(int family, int type, int protocol) {
  const SOCKET s = ::socket(family, type, protocol);
  if (s == INVALID_SOCKET) return Failed(-1);
  // Not handed to programs this process starts.
  ::SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
  return static_cast<int>(s);
}

int CloseSocket(int socket) {
  NonBlocking().erase(socket);
  return Checked(::closesocket(ToHandle(socket)));
}

int Connect(int socket, const C_SockAddrIn& address) {
  sockaddr_in name = ToSystem(address);
  return Checked(::connect(ToHandle(socket), reinterpret_cast<const sockaddr*>(&name), sizeof name));
}

int Bind(int socket, const C_SockAddrIn& address) {
  sockaddr_in name = ToSystem(address);
  return Checked(::bind(ToHandle(socket), reinterpret_cast<const sockaddr*>(&name), sizeof name));
}

int Listen(int socket, int backlog) { return Checked(::listen(ToHandle(socket), backlog)); }

int Accept(int socket, C_SockAddrIn* peer) {
  sockaddr_in name{};
  int size = sizeof name;
  const SOCKET s = ::accept(ToHandle(socket), reinterpret_cast<sockaddr*>(&name), &size);
  if (s == INVALID_SOCKET) return Failed(-1);
  *peer = FromSystem(name);
  return static_cast<int>(s);
}

int GetSockName(int socket, C_SockAddrIn* address) {
  sockaddr_in name{};
  int size = sizeof name;
  if (::getsockname(ToHandle(socket), reinterpret_cast<sockaddr*>(&name), &size) == SOCKET_ERROR)
    return Failed(-1);
  *address = FromSystem(name);
  return 0;
}

// Windows has no per-call "don't wait" flag: a blocking socket is switched to non-blocking for
// the call and back afterwards. Windows raises no broken-pipe signal.
int Send(int socket, const char* data, int length) {
  const SOCKET s = ToHandle(socket);
  const bool blocking = NonBlocking().count(socket) == 0;
  u_long on = 1;
  if (blocking) ::ioctlsocket(s, FIONBIO, &on);
  const int result = ::send(s, data, length, 0);
  const int error = ::WSAGetLastError();
  if (blocking) {
    u_long off = 0;
    ::ioctlsocket(s, FIONBIO, &off);
  }
  if (result == SOCKET_ERROR) {
    ::WSASetLastError(error);
    return -1;
  }
  return result;
}

int Recv(int socket, char* buffer, int length) {
  const int result = ::recv(ToHandle(socket), buffer, length, 0);
  return result == SOCKET_ERROR ? Failed(-1) : result;
}

int IoctlSocket(int socket, unsigned long command, unsigned long* argument) {
  u_long value = *argument;
  long code;
  switch (command) {
    case kFionbio: code = FIONBIO; break;
    case kFionread: code = FIONREAD; break;
    case kSiocatmark: code = SIOCATMARK; break;
    default:
      ::WSASetLastError(kEInval);
      return -1;
  }
  if (::ioctlsocket(ToHandle(socket), code, &value) == SOCKET_ERROR) return Failed(-1);
  if (command == kFionbio) {
    if (*argument != 0)
      NonBlocking().insert(socket);
    else
      NonBlocking().erase(socket);
  }
  *argument = value;
  return 0;
}

Wait WaitReadable(int socket) { return WaitFor(socket, false); }

bool ReadableNow(int socket) {
  if (socket < 0) return false;
  fd_set set;
  FD_ZERO(&set);
  FD_SET(ToHandle(socket), &set);
  timeval now{0, 0};
  // Readable covers bytes, the peer's end and a reset alike.
  return ::select(0, &set, nullptr, nullptr, &now) > 0;
}

int ShutdownSend(int socket) { return Checked(::shutdown(ToHandle(socket), SD_SEND)); }
Wait WaitWritable(int socket) { return WaitFor(socket, true); }

std::uint16_t HostToNetwork16(int port) { return ::htons(static_cast<u_short>(port)); }

std::uint32_t InetAddr(const char* dotted) { return ::inet_addr(dotted); }

bool HostByName(const char* name, std::uint32_t* address, char* officialName, int nameSize) {
  return CopyEntry(::gethostbyname(name), address, officialName, nameSize);
}

bool HostByAddress(std::uint32_t address, std::uint32_t* found, char* officialName, int nameSize) {
  return CopyEntry(::gethostbyaddr(reinterpret_cast<const char*>(&address), 4, AF_INET), found, officialName,
                   nameSize);
}

int ServicePort(const char* service, const char* protocol) {
  const servent* entry = ::getservbyname(service, protocol);
  return entry == nullptr ? 0 : ::ntohs(static_cast<u_short>(entry->s_port));
}

}  // namespace ostsock::sys
