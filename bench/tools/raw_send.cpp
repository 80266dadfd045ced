// raw_send: sends a file to a TCP port on a loopback address as fast as the socket takes it,
// then waits for the peer to close, and prints the bytes and seconds: the raw throughput a
// print channel is compared with.
//   raw_send 127.0.0.X PORT FILE
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4 || std::strncmp(argv[1], "127.", 4) != 0) {
    std::fprintf(stderr, "usage: raw_send 127.0.0.X PORT FILE\n");
    return 2;
  }
  const int file = open(argv[3], O_RDONLY);
  if (file < 0) {
    std::perror(argv[3]);
    return 1;
  }
  sockaddr_in name{};
  name.sin_family = AF_INET;
  name.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[2])));
  inet_pton(AF_INET, argv[1], &name.sin_addr);
  const auto start = std::chrono::steady_clock::now();
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // The printer may not listen yet: a bounded number of attempts.
  int attempts = 0;
  while (connect(fd, reinterpret_cast<sockaddr*>(&name), sizeof name) != 0) {
    if (++attempts == 50) {
      std::perror("connect");
      return 1;
    }
    usleep(100000);
  }
  std::vector<char> buffer(1 << 16);
  long long total = 0;
  for (ssize_t n; (n = read(file, buffer.data(), buffer.size())) > 0;) {
    for (ssize_t done = 0; done < n;) {
      const ssize_t sent = send(fd, buffer.data() + done, static_cast<size_t>(n - done), MSG_NOSIGNAL);
      if (sent <= 0) {
        std::perror("send");
        return 1;
      }
      done += sent;
    }
    total += n;
  }
  shutdown(fd, SHUT_WR);
  while (read(fd, buffer.data(), buffer.size()) > 0) {
  }
  close(fd);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%lld %.3f\n", total, seconds);
  return 0;
}
