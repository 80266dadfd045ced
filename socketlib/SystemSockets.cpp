// POSIX implementation of the socket calls the library uses.
#include "socketlib/SystemSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// A size that differs stops the build here. Only sizes are compared; ToSystem and FromSystem copy
// field by field and do not rely on equal offsets.
static_assert(sizeof(C_SockAddrIn) == sizeof(sockaddr_in), "C_SockAddrIn must match sockaddr_in");
static_assert(sizeof(C_InAddr) == sizeof(in_addr), "C_InAddr must match in_addr");

namespace ostsock::sys {
namespace {

// One code per thread, so a failure on one thread cannot replace the code another is about to
// read. A successful call leaves the old code in place, so it means something only after a call
// has reported failure.
thread_local int g_lastError = 0;

// Records the current errno as the call's error code and passes the call's result on.
int Failed(int result) {
  // errno has to be read before anything else runs, since a later library call may change it.
  g_lastError = MapErrno(errno);
  return result;
}

// Only a negative result is a failure. Zero and positive results, such as a new descriptor, pass
// through and leave g_lastError alone.
int Checked(int result) { return result < 0 ? Failed(result) : result; }

// Port and address stay in network order on both sides, so neither conversion swaps bytes. Port 80
// is the bytes 00 50 in both structures.
sockaddr_in ToSystem(const C_SockAddrIn& address) {
  sockaddr_in out{};
  out.sin_family = address.sin_family;
  out.sin_port = address.sin_port;
  out.sin_addr.s_addr = address.sin_addr.s_addr;
  return out;
}

C_SockAddrIn FromSystem(const sockaddr_in& address) {
  C_SockAddrIn out{};
  out.sin_family = address.sin_family;
  out.sin_port = address.sin_port;
  out.sin_addr.s_addr = address.sin_addr.s_addr;
  return out;
}

Wait WaitFor(int socket, short events) {
  // poll ignores a negative descriptor and would simply time out, so without this test the caller
  // would see NotReady again and again.
  if (socket < 0) {
    g_lastError = kENotSock;
    return Wait::Failed;
  }
  pollfd entry{socket, events, 0};
  // The wait ends after 100 ms, so control returns to the caller regularly. A timeout gives
  // NotReady, which is no failure and records no code.
  int result = ::poll(&entry, 1, 100);
  if (result < 0) {
    // A signal during the wait only ends this poll early; the caller polls again.
    if (errno == EINTR) return Wait::NotReady;
    Failed(result);
    return Wait::Failed;
  }
  if (result == 0) return Wait::NotReady;
  // poll reports a descriptor that is not open through revents with a positive result and sets no
  // errno, so the code is stored by hand. It is the one MapErrno gives for EBADF.
  if (entry.revents & POLLNVAL) {
    g_lastError = kENotSock;
    return Wait::Failed;
  }
  // An error or hang-up also counts as ready: the next call reports what happened.
  return Wait::Ready;
}

// Accepts IPv4 entries only and takes the first address of the list. The data is copied out
// because the system's look-ups return storage that a later look-up may overwrite. On false,
// neither output has been touched.
bool CopyEntry(const hostent* entry, std::uint32_t* address, char* officialName, int nameSize) {
  if (entry == nullptr || entry->h_addrtype != AF_INET || entry->h_length != 4 ||
      entry->h_addr_list == nullptr || entry->h_addr_list[0] == nullptr) {
    return false;
  }
  std::memcpy(address, entry->h_addr_list[0], 4);
  // nameSize must be at least 1. Clearing the buffer and then copying at most nameSize - 1
  // characters keeps a closing zero: with nameSize 8, a name of 12 characters is cut to 7.
  std::memset(officialName, 0, nameSize);
  if (entry->h_name != nullptr) std::strncpy(officialName, entry->h_name, nameSize - 1);
  return true;
}

}  // namespace

// POSIX sockets need no start-up call, so there is nothing that could fail.
bool StartSockets() { return true; }

int LastError() { return g_lastError; }
void SetLastError(int code) { g_lastError = code; }

// Several system errors share one code, so the mapping cannot be reversed. A number without a case
// becomes kSysCallFailure, and 0 stays 0.
int MapErrno(int error) {
  switch (error) {
    case 0: return 0;
    case EINTR: return kEIntr;
    // A closed handle is "not a socket" to the Windows socket layer.
    case EBADF: return kENotSock;
    case EACCES: case EPERM: return kEAcces;
    case EFAULT: return kEFault;
    case EINVAL: return kEInval;
    case EMFILE: case ENFILE: return kEMFile;
#if EWOULDBLOCK != EAGAIN
    // Compiled only where the two values differ, because equal case labels in one switch are a
    // compile error. ENOTSUP below is handled the same way.
    case EWOULDBLOCK:
#endif
    case EAGAIN: return kEWouldBlock;
    case EINPROGRESS: return kEInProgress;
    case EALREADY: return kEAlready;
    case ENOTSOCK: return kENotSock;
    case EDESTADDRREQ: return kEDestAddrReq;
    case EMSGSIZE: return kEMsgSize;
    case EPROTOTYPE: return kEProtoType;
    case ENOPROTOOPT: return kENoProtoOpt;
    case EPROTONOSUPPORT: return kEProtoNoSupport;
    case ESOCKTNOSUPPORT: return kESocktNoSupport;
#if EOPNOTSUPP != ENOTSUP
    case ENOTSUP:
#endif
    case EOPNOTSUPP: return kEOpNotSupp;
    case EPFNOSUPPORT: return kEPfNoSupport;
    case EAFNOSUPPORT: return kEAfNoSupport;
    case EADDRINUSE: return kEAddrInUse;
    case EADDRNOTAVAIL: return kEAddrNotAvail;
    case ENETDOWN: return kENetDown;
    case ENETUNREACH: return kENetUnreach;
    case ENETRESET: return kENetReset;
    case ECONNABORTED: return kEConnAborted;
    // Writing to a connection the peer has reset: Windows reports it as a reset.
    case ECONNRESET: case EPIPE: return kEConnReset;
    case ENOBUFS: case ENOMEM: return kENoBufs;
    case EISCONN: return kEIsConn;
    case ENOTCONN: return kENotConn;
    case ESHUTDOWN: return kEShutdown;
    case ETIMEDOUT: return kETimedOut;
    case ECONNREFUSED: return kEConnRefused;
    case ELOOP: return kELoop;
    case ENAMETOOLONG: return kENameTooLong;
    case EHOSTDOWN: return kEHostDown;
    case EHOSTUNREACH: return kEHostUnreach;
    default: return kSysCallFailure;
  }
}

int Socket(int family, int type, int protocol) {
  // Setting close-on-exec in the same call leaves no moment in which another thread could start a
  // program that inherits the descriptor.
  return Checked(::socket(family, type | SOCK_CLOEXEC, protocol));
}

// Not repeated after EINTR: Linux has already released the number by then, and a second close
// could hit a descriptor another thread has just opened.
int CloseSocket(int socket) { return Checked(::close(socket)); }

int Connect(int socket, const C_SockAddrIn& address) {
  sockaddr_in name = ToSystem(address);
  int result = ::connect(socket, reinterpret_cast<const sockaddr*>(&name), sizeof name);
  // A blocking connect that a signal interrupted keeps connecting in the background; report it
  // the way a non-blocking connect in progress is reported, so that the caller's polls finish it.
  if (result < 0 && errno == EINTR) errno = EINPROGRESS;
  return Checked(result);
}

int Bind(int socket, const C_SockAddrIn& address) {
  sockaddr_in name = ToSystem(address);
  return Checked(::bind(socket, reinterpret_cast<const sockaddr*>(&name), sizeof name));
}

int Listen(int socket, int backlog) { return Checked(::listen(socket, backlog)); }

// The new descriptor does not inherit close-on-exec from the listening one, so the flag is asked
// for again. peer is written only on success.
int Accept(int socket, C_SockAddrIn* peer) {
  sockaddr_in name{};
  socklen_t size = sizeof name;
  int result = ::accept4(socket, reinterpret_cast<sockaddr*>(&name), &size, SOCK_CLOEXEC);
  if (result < 0) return Failed(result);
  *peer = FromSystem(name);
  return result;
}

// After a Bind to port 0 this is how the port the system chose is found.
int GetSockName(int socket, C_SockAddrIn* address) {
  sockaddr_in name{};
  socklen_t size = sizeof name;
  int result = ::getsockname(socket, reinterpret_cast<sockaddr*>(&name), &size);
  if (result < 0) return Failed(result);
  *address = FromSystem(name);
  return result;
}

int Send(int socket, const char* data, int length) {
  ssize_t result;
  do {
    // MSG_DONTWAIT affects this call only and leaves the socket's mode alone. MSG_NOSIGNAL turns
    // the signal into EPIPE, which MapErrno reports as kEConnReset. The count may fall short: 600
    // of 1000 bytes leaves 400 for the caller to send.
    result = ::send(socket, data, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
  } while (result < 0 && errno == EINTR);
  return result < 0 ? Failed(-1) : static_cast<int>(result);
}

// A result of 0 is no failure: on a stream it marks the peer's end. Unlike Send, this waits for
// data unless the socket was made non-blocking.
int Recv(int socket, char* buffer, int length) {
  ssize_t result;
  do {
    result = ::recv(socket, buffer, static_cast<size_t>(length), 0);
  } while (result < 0 && errno == EINTR);
  return result < 0 ? Failed(-1) : static_cast<int>(result);
}

int IoctlSocket(int socket, unsigned long command, unsigned long* argument) {
  // These requests work on an int, while unsigned long has 8 bytes on 64-bit Linux. The value
  // therefore goes through a local int and is copied back only on success.
  int value = static_cast<int>(*argument);
  int result;
  switch (command) {
    case kFionbio: result = ::ioctl(socket, FIONBIO, &value); break;
    case kFionread: result = ::ioctl(socket, FIONREAD, &value); break;
    case kSiocatmark: result = ::ioctl(socket, SIOCATMARK, &value); break;
    default:
      g_lastError = kEInval;
      return -1;
  }
  if (result < 0) return Failed(result);
  *argument = static_cast<unsigned long>(value);
  return result;
}

Wait WaitReadable(int socket) { return WaitFor(socket, POLLIN); }

bool ReadableNow(int socket) {
  if (socket < 0) return false;
  pollfd entry{socket, POLLIN, 0};
  // With a timeout of 0 poll returns at once. A failed poll or a lone POLLNVAL gives false, and
  // g_lastError is not changed.
  return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

int ShutdownSend(int socket) { return Checked(::shutdown(socket, SHUT_WR)); }
Wait WaitWritable(int socket) { return WaitFor(socket, POLLOUT); }

// The cast keeps the low 16 bits, so 65616 would become port 80.
std::uint16_t HostToNetwork16(int port) { return htons(static_cast<std::uint16_t>(port)); }

std::uint32_t InetAddr(const char* dotted) { return ::inet_addr(dotted); }

bool HostByName(const char* name, std::uint32_t* address, char* officialName, int nameSize) {
  return CopyEntry(::gethostbyname(name), address, officialName, nameSize);
}

bool HostByAddress(std::uint32_t address, std::uint32_t* found, char* officialName,
                   int nameSize) {
  return CopyEntry(::gethostbyaddr(&address, 4, AF_INET), found, officialName, nameSize);
}

int ServicePort(const char* service, const char* protocol) {
  const servent* entry = ::getservbyname(service, protocol);
  // s_port is an int holding the port in network order, hence the cast before the swap.
  return entry == nullptr ? 0 : ntohs(static_cast<std::uint16_t>(entry->s_port));
}

}  // namespace ostsock::sys
