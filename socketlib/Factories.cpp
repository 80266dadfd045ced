// The library's exported factory functions and its start-up state.
#include <new>

#include "socketlib/OstSock.h"
#include "socketlib/SystemSockets.h"

namespace {

// Set once when the library is loaded: whether the system's sockets could be started.
const bool g_socketsStarted = ostsock::sys::StartSockets();

}  // namespace

extern "C" {

C_Socket* MakeSocketFactory(int family, int type, int protocol) {
  if (!g_socketsStarted) return nullptr;
  // The object is returned even when the system refused the socket; it reports that by Error().
  return new (std::nothrow) C_Socket(family, type, protocol);
}

// The classes have no virtual destructor (their virtual tables are the clients' interface and
// stay as they are); each object is destroyed here as exactly the type that was created.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"

void ReleaseSocketFactory(C_Socket* socket) { delete socket; }

C_HostEnt* MakeHostFactory(const char* name, int lookupName) {
  if (!g_socketsStarted) return nullptr;
  return new (std::nothrow) C_HostEnt(name, lookupName);
}

void ReleaseHostFactory(C_HostEnt* host) { delete host; }

#pragma GCC diagnostic pop

}  // extern "C"
