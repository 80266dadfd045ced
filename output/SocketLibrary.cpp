/*
 * Loads the socket library for its first use and unloads it after the last, with one shared
 * binding and a use count. MakeSocket and MakeHostEnt take a use before calling their factory and
 * give it back at once when no object results; otherwise the matching Release function gives it
 * back.
 */
#include "output/SocketLibrary.h"

#include <atomic>

#include "platform/Platform.h"

namespace vantor {
namespace {

// One process-wide binding. The use count is atomic; loading and unloading happen on the
// host's thread only, so they are not guarded otherwise.
struct CSocketLibrary {
  std::atomic<long> useCount{0};
  void* module = nullptr;
  MakeSocketFactoryFn makeSocket = nullptr;
  ReleaseSocketFactoryFn releaseSocket = nullptr;
  MakeHostFactoryFn makeHost = nullptr;
  ReleaseHostFactoryFn releaseHost = nullptr;
  std::string folder;  // empty: the module's folder

  void Bind() {
    const std::string dir = folder.empty() ? platform::ModuleDir() : folder;
    module = platform::LoadLibrary(platform::JoinPath(dir, kSocketLibraryFileName));
    if (!module) {
      Forget();
      return;
    }
    makeSocket = reinterpret_cast<MakeSocketFactoryFn>(platform::GetProcAddress(module, "MakeSocketFactory"));
    releaseSocket =
        reinterpret_cast<ReleaseSocketFactoryFn>(platform::GetProcAddress(module, "ReleaseSocketFactory"));
    makeHost = reinterpret_cast<MakeHostFactoryFn>(platform::GetProcAddress(module, "MakeHostFactory"));
    releaseHost = reinterpret_cast<ReleaseHostFactoryFn>(platform::GetProcAddress(module, "ReleaseHostFactory"));
  }

  void Unbind() {
    if (module) platform::FreeLibrary(module);
    module = nullptr;
    Forget();
  }

  void Forget() {
    makeSocket = nullptr;
    releaseSocket = nullptr;
    makeHost = nullptr;
    releaseHost = nullptr;
  }
};

CSocketLibrary& Library() {
  static CSocketLibrary library;
  return library;
}

}  // namespace

int LoadDll() {
  CSocketLibrary& lib = Library();
  // Only the step from 0 to 1 binds. After a failed load, further calls do not try again until the
  // count has been back at 0.
  if (lib.useCount.fetch_add(1) + 1 == 1) lib.Bind();
  return lib.makeSocket != nullptr ? 1 : 0;
}

void FreeDll() {
  CSocketLibrary& lib = Library();
  // A release without a matching load must not drive the count below zero.
  long count = lib.useCount.load();
  // A failed exchange puts the current value into count, so the loop needs no body. Afterwards
  // count holds the value before the decrement: 1 means the last use has gone, 2 leaves the
  // library loaded, and 0 means nothing was held.
  while (count > 0 && !lib.useCount.compare_exchange_weak(count, count - 1)) {
  }
  if (count == 1) lib.Unbind();
}

C_Socket* MakeSocket(int family, int type, int protocol) {
  LoadDll();
  C_Socket* socket = Library().makeSocket ? Library().makeSocket(family, type, protocol) : nullptr;
  // A use is held only by an object that exists.
  if (!socket) FreeDll();
  return socket;
}

void ReleaseSocket(C_Socket* socket) {
  if (!socket) return;
  if (Library().releaseSocket) Library().releaseSocket(socket);
  // Must follow the release call: giving back the last use first would unload the code that
  // releases the object.
  FreeDll();
}

C_HostEnt* MakeHostEnt(const char* name, int lookupName) {
  LoadDll();
  C_HostEnt* host = Library().makeHost ? Library().makeHost(name ? name : "", lookupName) : nullptr;
  if (!host) FreeDll();
  return host;
}

void ReleaseHostEnt(C_HostEnt* host) {
  if (!host) return;
  if (Library().releaseHost) Library().releaseHost(host);
  FreeDll();
}

int IsTCPAvailable() {
  // With no other use outstanding, this probe loads the library and its release unloads it again.
  C_Socket* probe = MakeSocket(ostsock::kAfInet, ostsock::kSockDgram, ostsock::kIpProtoUdp);
  if (!probe) return 0;
  ReleaseSocket(probe);
  return 1;
}

void SetSocketLibraryFolder(const std::string& folder) { Library().folder = folder; }
long SocketLibraryUseCount() { return Library().useCount.load(); }
bool IsSocketLibraryLoaded() { return Library().module != nullptr; }

}  // namespace vantor
