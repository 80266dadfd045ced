// The run-time binding of the socket library OSTSOCK. The plug-in never links the library: it
// loads it by file name from the module's folder the first time a socket or a host entry is
// needed, reaches it only through its four factory functions and the objects' virtual
// functions, and unloads it when the last object made through it has been released. A missing
// library only means that no socket can be made: the network channel is then not offered and
// printer addresses cannot be verified. No message is shown for it.
#pragma once
#include <string>

#include "socketlib/OstSock.h"

namespace vantor {

// The library's file name, looked for in the module's folder.
#if defined(_WIN32)
inline constexpr char kSocketLibraryFileName[] = "OSTSOCK.DLL";
#else
inline constexpr char kSocketLibraryFileName[] = "libOSTSOCK.so";
#endif

// Acquires one use of the library, loading it when this is the first use; nonzero when
// MakeSocketFactory is available. Every call must be matched by FreeDll.
int LoadDll();
// Gives back one use; the last one unloads the library.
void FreeDll();

// Socket and host objects. Each object made holds one use of the library until it is released
// with the matching Release function. A null result means the library (or its sockets) is not
// available; a null argument to a Release function does nothing.
C_Socket* MakeSocket(int family, int type, int protocol);
void ReleaseSocket(C_Socket* socket);
C_HostEnt* MakeHostEnt(const char* name, int lookupName);
void ReleaseHostEnt(C_HostEnt* host);

// Nonzero when a datagram socket can be made (the network channel's availability).
int IsTCPAvailable();

// Where the library is looked for: the module's folder unless a folder was set (tests point it
// at the build's binary folder, or at an empty one to play a missing library). An empty text
// restores the module's folder. Takes effect at the next load.
void SetSocketLibraryFolder(const std::string& folder);
// Outstanding uses and whether the library is loaded now, for diagnostics and tests.
long SocketLibraryUseCount();
bool IsSocketLibraryLoaded();

}  // namespace vantor
