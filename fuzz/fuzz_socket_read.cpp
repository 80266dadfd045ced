// What a network printer sends back on the job connection, read through the socket library:
// a loopback connection carries the input (after its first 4 bytes, which choose the buffer
// lengths), the peer closes, and the reader takes it line by line with ReadLine or in pieces
// with Read until the connection ends. Every result must stay inside the caller's buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "socketlib/OstSock.h"

namespace {

C_Socket& Listener() {
  static C_Socket* listener = [] {
    auto* s = new C_Socket();
    if (!s->Bind(0) || !s->Listen()) std::abort();
    return s;
  }();
  return *listener;
}

int Port(const C_Socket& s) { return s.MyPort(0) * 256 + s.MyPort(1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > 60000) return 0;
  C_Socket& listener = Listener();
  C_Socket client;
  client.SetTimeOut(5);
  client.Exceptions(0);
  if (!client.Connect("127.0.0.1", Port(listener))) std::abort();
  {
    C_Socket* peer = listener.Accept();
    if (!peer) std::abort();
    if (size > 4 && peer->Write(data + 4, static_cast<int>(size - 4)) != static_cast<int>(size - 4)) std::abort();
    peer->Close();
    // Accept makes plain C_Socket objects (no class derives from it).
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdelete-non-abstract-non-virtual-dtor"
    delete peer;
#pragma clang diagnostic pop
  }
  const bool lines = data[0] & 1;
  const int lengths[3] = {data[1] % 64 + 1, data[2] + 1, data[3] * 16 + 1};
  size_t total = 0;
  for (int i = 0; i < 100000; ++i) {
    const int length = lengths[i % 3];
    // Read stores a NUL after what it received: the buffer holds one byte more.
    std::vector<char> buffer(static_cast<size_t>(length) + (lines ? 0 : 1), '\x55');
    const int got = lines ? client.ReadLine(buffer.data(), length) : client.Read(buffer.data(), length);
    if (got <= 0) break;
    if (got > length) std::abort();
    if (lines && buffer[static_cast<size_t>(length) - 1] != '\0') std::abort();
    total += static_cast<size_t>(got);
    if (total > 2 * size + 200000) std::abort();  // more came out than went in
  }
  return 0;
}
