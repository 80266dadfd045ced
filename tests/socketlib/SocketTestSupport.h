// Socket objects made and released through the library's factories, as its clients do.
#pragma once

#include <memory>
#include <string>

#include "socketlib/OstSock.h"
#include "tests/socketlib/LoopbackPeer.h"

namespace vantor::test {

struct ReleaseSocket {
  void operator()(C_Socket* socket) const { ReleaseSocketFactory(socket); }
};
struct ReleaseHost {
  void operator()(C_HostEnt* host) const { ReleaseHostFactory(host); }
};
using SocketPtr = std::unique_ptr<C_Socket, ReleaseSocket>;
using HostPtr = std::unique_ptr<C_HostEnt, ReleaseHost>;

inline SocketPtr MakeTcpSocket() {
  return SocketPtr(MakeSocketFactory(ostsock::kAfInet, ostsock::kSockStream, ostsock::kIpProtoTcp));
}
inline SocketPtr MakeUdpSocket() {
  return SocketPtr(MakeSocketFactory(ostsock::kAfInet, ostsock::kSockDgram, ostsock::kIpProtoUdp));
}

// A library socket connected to a plain listening peer on address; the peer's end is accepted.
struct ConnectedPair {
  SocketPtr client;
  Fd peer;
};

inline ConnectedPair ConnectToPeer(const std::string& address, int receiveBuffer = 0) {
  TcpPeerPort port(address, true, receiveBuffer);
  ConnectedPair pair{MakeTcpSocket(), Fd()};
  if (pair.client && pair.client->Connect(address.c_str(), port.Port()) == 1) {
    pair.peer = port.Accept();
  }
  return pair;
}

}  // namespace vantor::test
