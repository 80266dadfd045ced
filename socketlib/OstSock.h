// OSTSOCK: blocking sockets with time-outs, host look-up and socket exceptions.
//
// Clients load the library at run time, obtain objects only through the four factory functions
// and call the classes' virtual functions. The order of those virtual functions is the binary
// interface between the library and its clients: never reorder, insert or remove one.
// The inline members below read the objects' fields directly and need no link to the library.
//
// This header includes no operating-system header; the address records below have the layout of
// the system's IPv4 socket address.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#  if defined(OSTSOCK_BUILDING)
#    define OSTSOCK_API __declspec(dllexport)
#  else
#    define OSTSOCK_API __declspec(dllimport)
#  endif
#else
#  define OSTSOCK_API __attribute__((visibility("default")))
#endif

// The classes are part of the library's interface too: the library exports them (vtables, type
// information and every member defined in it), so a client may link against them instead of
// using the factories. A client that loads the library at run time must not import them (on
// Windows that would make it link the library); one that links it defines OSTSOCK_LINKED.
#if defined(OSTSOCK_BUILDING)
#  define OSTSOCK_CLASS OSTSOCK_API
#elif defined(_WIN32) && defined(OSTSOCK_LINKED)
#  define OSTSOCK_CLASS OSTSOCK_API
#else
#  define OSTSOCK_CLASS
#endif

#if defined(__GNUC__)
#  define OSTSOCK_PRINTF_LIKE __attribute__((format(printf, 2, 3)))
#else
#  define OSTSOCK_PRINTF_LIKE
#endif

// Error codes reported by Error() and carried by exceptions: the Windows Sockets numbers, the same
// on every system.
namespace ostsock {
constexpr int kEIntr = 10004;
constexpr int kEBadF = 10009;
constexpr int kEAcces = 10013;
constexpr int kEFault = 10014;
constexpr int kEInval = 10022;
constexpr int kEMFile = 10024;
constexpr int kEWouldBlock = 10035;
constexpr int kEInProgress = 10036;
constexpr int kEAlready = 10037;
constexpr int kENotSock = 10038;
constexpr int kEDestAddrReq = 10039;
constexpr int kEMsgSize = 10040;
constexpr int kEProtoType = 10041;
constexpr int kENoProtoOpt = 10042;
constexpr int kEProtoNoSupport = 10043;
constexpr int kESocktNoSupport = 10044;
constexpr int kEOpNotSupp = 10045;
constexpr int kEPfNoSupport = 10046;
constexpr int kEAfNoSupport = 10047;
constexpr int kEAddrInUse = 10048;
constexpr int kEAddrNotAvail = 10049;
constexpr int kENetDown = 10050;
constexpr int kENetUnreach = 10051;
constexpr int kENetReset = 10052;
constexpr int kEConnAborted = 10053;
constexpr int kEConnReset = 10054;
constexpr int kENoBufs = 10055;
constexpr int kEIsConn = 10056;
constexpr int kENotConn = 10057;
constexpr int kEShutdown = 10058;
constexpr int kETimedOut = 10060;
constexpr int kEConnRefused = 10061;
constexpr int kELoop = 10062;
constexpr int kENameTooLong = 10063;
constexpr int kEHostDown = 10064;
constexpr int kEHostUnreach = 10065;
constexpr int kSysCallFailure = 10107;

// Socket control commands accepted by C_Socket::Ioctl (the Windows Sockets values).
constexpr unsigned long kFionbio = 0x8004667EUL;
constexpr unsigned long kFionread = 0x4004667FUL;
constexpr unsigned long kSiocatmark = 0x40047307UL;

// Address families, socket types and protocols as the factories take them.
constexpr int kAfInet = 2;
constexpr int kSockStream = 1;
constexpr int kSockDgram = 2;
constexpr int kIpProtoTcp = 6;
constexpr int kIpProtoUdp = 17;
}  // namespace ostsock

// An IPv4 address in network byte order (the layout of the system's in_addr).
struct C_InAddr {
  std::uint32_t s_addr;
};

// An IPv4 socket address (the layout of the system's sockaddr_in): family, port and address,
// port and address in network byte order.
struct C_SockAddrIn {
  std::uint16_t sin_family;
  std::uint16_t sin_port;
  C_InAddr sin_addr;
  unsigned char sin_zero[8];
};

class OSTSOCK_CLASS C_Exception {
 public:
  C_Exception(int fatal, unsigned long error) : m_nFatal(fatal), m_nErrorCode(error) {}
  ~C_Exception() = default;
  C_Exception(const C_Exception&) = default;
  C_Exception& operator=(const C_Exception&) = default;

  int Fatal() const { return m_nFatal; }
  unsigned long Error() const { return m_nErrorCode; }

 private:
  int m_nFatal;
  unsigned long m_nErrorCode;
};

// Thrown by value by C_Socket::Read (time-out) and C_Socket::Write (send failure); catch it as
// C_Exception.
class OSTSOCK_CLASS C_SocketException : public C_Exception {
 public:
  C_SocketException(int fatal, unsigned long error) : C_Exception(fatal, error) {}
  ~C_SocketException() = default;
  C_SocketException(const C_SocketException&) = default;
  C_SocketException& operator=(const C_SocketException&) = default;
};

// A socket whose waits are made of 100 ms polls. Destroying the object closes its handle; a copy
// shares the handle, so only one of the copies may close it. (The classes are not final on
// purpose: a final class lets the compiler call its members directly, which would tie clients
// to the library's hidden symbols instead of its virtual tables.)
class OSTSOCK_CLASS C_Socket {
 public:
  explicit C_Socket(int family = ostsock::kAfInet, int type = ostsock::kSockStream,
                    int protocol = ostsock::kIpProtoTcp);
  C_Socket(const C_Socket& other);
  ~C_Socket();
  C_Socket& operator=(const C_Socket& other);

  // The binary interface: keep this order.
  virtual void Create(int family, int type, int protocol);
  virtual int Read(char* buffer, int length);
  virtual int Write(const char* text);
  virtual int Write(const void* data, int length);
  virtual int WriteFormatted(const char* format, ...) OSTSOCK_PRINTF_LIKE;
  virtual int ReadLine(char* buffer, int length);
  virtual int Ioctl(unsigned long command, unsigned long argument);
  virtual int Close();
  virtual C_Socket* Accept();
  virtual int Bind(int port);
  virtual int Listen();
  virtual int ReadyToRead();
  virtual int Connect(const char* host, int port, void* context);
  virtual int Connect(const char* host, int port);
  virtual int Connect(const char* host, const char* protocol, const char* service);
  virtual int ConnectTo(void* context);
  virtual void SetTimeOut(long polls);
  // Added after the interface above: clients built before it never call it.
  // Ends the sending direction of a stream connection, so the peer sees the end of the data
  // while replies can still be read; 1 ok, 0 error.
  virtual int ShutdownSend();

  operator int() const { return m_socket; }
  int Blocking(int on) { return Ioctl(ostsock::kFionbio, on == 0 ? 1UL : 0UL); }
  int Cancel() { return 1; }
  int Error() const { return m_nError; }
  void Error(int error) { m_nError = error; }
  int Exceptions() const { return m_bExceptions; }
  void Exceptions(int on) { m_bExceptions = on; }
  long GetTimeOut() const { return m_nTimeOut; }
  // Byte i (0 to 3) of the own / peer IPv4 address, network order.
  int MyAddress(int i) const { return AddressByte(m_myName, i); }
  int HisAddress(int i) const { return AddressByte(m_hisName, i); }
  // Byte i (0 or 1) of the own port, network order.
  int MyPort(int i) const {
    return (i == 0 || i == 1) ? reinterpret_cast<const unsigned char*>(&m_myName.sin_port)[i] : 0;
  }
  int Ioctl(unsigned long command, int argument) {
    return Ioctl(command, static_cast<unsigned long>(argument));
  }

 private:
  static int AddressByte(const C_SockAddrIn& name, int i) {
    return (i >= 0 && i < 4) ? reinterpret_cast<const unsigned char*>(&name.sin_addr)[i] : 0;
  }
  int GetName();
  int ResolveName(const char* host, int port, C_SockAddrIn* address);
  int ResolveName(const char* host, const char* protocol, const char* service,
                  C_SockAddrIn* address);
  int SocketError();
  void Spew();
  struct Adopt {};
  C_Socket(Adopt, int handle, const C_SockAddrIn& peer);
  int NextLineByte();
  int Fail(int fatal, unsigned long code, int result);
  void KeepUnsent(const char* data, int length, int sent);
  void ForgetUnsent();

  char m_buffer[2048];
  int m_socket;
  int m_nReadPos;
  int m_nReadCount;
  int m_nError;
  int m_bExceptions;
  long m_nTimeOut;
  C_SockAddrIn m_myName;
  C_SockAddrIn m_hisName;
  // ReadLine ended a line at a CR: a LF that follows belongs to the same line end.
  int m_bSkipLineFeed;
  // A Write that timed out part-way keeps a copy of its buffer and how much of it went out, so
  // that offering the same bytes again sends only the rest instead of repeating the start.
  char* m_pUnsent;
  int m_nUnsentLength;
  int m_nUnsentSent;
  // The peer address was printed after a failed connection; it is printed again only after
  // the next connection succeeded.
  int m_bSpewed;
};

// The result of a host look-up: the first IPv4 address and the official name.
class OSTSOCK_CLASS C_HostEnt {
 public:
  C_HostEnt(const char* name, int lookupName);
  C_HostEnt(const C_HostEnt& other);
  C_HostEnt& operator=(const C_HostEnt& other);
  ~C_HostEnt();

  // The binary interface: keep this order.
  virtual C_InAddr Address();
  virtual operator int();
  virtual int Status();
  virtual const char* Name();

 private:
  std::uint32_t m_address;  // network order; 0xFFFFFFFF when nothing resolved
  char m_name[256];
};

// The factory functions, looked up by name by clients that load the library at run time.
extern "C" {
OSTSOCK_API C_Socket* MakeSocketFactory(int family, int type, int protocol);
OSTSOCK_API void ReleaseSocketFactory(C_Socket* socket);
OSTSOCK_API C_HostEnt* MakeHostFactory(const char* name, int lookupName);
OSTSOCK_API void ReleaseHostFactory(C_HostEnt* host);
}

using MakeSocketFactoryFn = C_Socket* (*)(int family, int type, int protocol);
using ReleaseSocketFactoryFn = void (*)(C_Socket* socket);
using MakeHostFactoryFn = C_HostEnt* (*)(const char* name, int lookupName);
using ReleaseHostFactoryFn = void (*)(C_HostEnt* host);
