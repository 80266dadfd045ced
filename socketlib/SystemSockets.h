// The operating system's socket calls, reduced to what C_Socket and C_HostEnt need. Every call
// that fails leaves its Windows Sockets error code for LastError(), as the system's own socket
// layer does on Windows, so the classes above read the same numbers on every system.
#pragma once

#include "socketlib/OstSock.h"

namespace ostsock::sys {

// Starts the system's sockets once per process; false when they cannot be used.
bool StartSockets();

// The error code of the most recent failed call on this thread.
int LastError();
void SetLastError(int code);
// The Windows Sockets code for a system error number.
int MapErrno(int error);

int Socket(int family, int type, int protocol);
int CloseSocket(int socket);
int Connect(int socket, const C_SockAddrIn& address);
int Bind(int socket, const C_SockAddrIn& address);
int Listen(int socket, int backlog);
int Accept(int socket, C_SockAddrIn* peer);
int GetSockName(int socket, C_SockAddrIn* address);
// Sends at most length bytes without waiting and without raising a broken-pipe signal; the
// count sent or -1 (would-block when the system's buffer is full).
int Send(int socket, const char* data, int length);
int Recv(int socket, char* buffer, int length);
// ioctlsocket with the Windows command codes (FIONBIO, FIONREAD, SIOCATMARK).
int IoctlSocket(int socket, unsigned long command, unsigned long* argument);

enum class Wait { Ready, NotReady, Failed };
// One poll of at most 100 ms for readability or writability.
Wait WaitReadable(int socket);
Wait WaitWritable(int socket);
// True when a read would not wait: bytes, an empty datagram, the peer's end or an error.
bool ReadableNow(int socket);
// Ends the sending direction of a stream (the peer reads the end of the data).
int ShutdownSend(int socket);

std::uint16_t HostToNetwork16(int port);
std::uint32_t InetAddr(const char* dotted);  // 0xFFFFFFFF when not a dotted address

// Host entry look-ups: true when an entry was found; address in network order.
bool HostByName(const char* name, std::uint32_t* address, char* officialName, int nameSize);
bool HostByAddress(std::uint32_t address, std::uint32_t* found, char* officialName, int nameSize);
// The port (host order) of a service for a protocol; 0 when unknown.
int ServicePort(const char* service, const char* protocol);

}  // namespace ostsock::sys
