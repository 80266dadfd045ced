// Writing: every byte delivered once, time-outs on a peer that stops reading, retries after a
// time-out, and failures on closed and reset connections.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <future>
#include <string>

#include "tests/socketlib/SocketTestSupport.h"

namespace vantor::test {
namespace {

constexpr const char* kAddress = "127.0.0.23";
constexpr int kSmallBuffer = 4096;

// Bytes that show any repetition or loss: every position holds a different pattern.
std::string JobBytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// A connection whose buffers are small on both sides, so that large writes go out in parts.
ConnectedPair NarrowConnection() {
  ConnectedPair pair = ConnectToPeer(kAddress, kSmallBuffer);
  if (pair.client) {
    int size = kSmallBuffer;
    setsockopt(static_cast<int>(*pair.client), SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  }
  return pair;
}

std::future<std::string> ReadInBackground(int fd, size_t count) {
  return std::async(std::launch::async, [fd, count] { return ReceiveUpTo(fd, count, 10000); });
}

TEST(WriteTest, DeliversALargeBufferCompletelyInOrder) {
  ConnectedPair pair = NarrowConnection();
  ASSERT_GE(pair.peer.Get(), 0);
  const std::string job = JobBytes(4 << 20);
  auto received = ReadInBackground(pair.peer.Get(), job.size());
  pair.client->SetTimeOut(50);
  EXPECT_EQ(pair.client->Write(job.data(), static_cast<int>(job.size())),
            static_cast<int>(job.size()));
  EXPECT_TRUE(received.get() == job);
}

struct StallCase {
  const char* label;
  int exceptions;
};

class WriteStallTest : public testing::TestWithParam<StallCase> {
 protected:
  // Writes job to a peer that does not read: the write gives up part-way.
  void WriteUntilStalled(C_Socket& socket, const std::string& job) {
    socket.SetTimeOut(2);
    socket.Exceptions(GetParam().exceptions);
    if (GetParam().exceptions) {
      try {
        socket.Write(job.data(), static_cast<int>(job.size()));
        FAIL() << "no exception";
      } catch (const C_Exception& e) {
        EXPECT_EQ(e.Fatal(), 0);  // waiting may cure it
        EXPECT_EQ(e.Error(), static_cast<unsigned long>(ostsock::kETimedOut));
      }
    } else {
      EXPECT_EQ(socket.Write(job.data(), static_cast<int>(job.size())), -1);
    }
    EXPECT_EQ(socket.Error(), ostsock::kETimedOut);
  }
};

// Offering the same bytes again after a time-out completes the buffer without repeating the
// part that already went out.
TEST_P(WriteStallTest, RetryOfTheSameBytesSendsOnlyTheRest) {
  ConnectedPair pair = NarrowConnection();
  ASSERT_GE(pair.peer.Get(), 0);
  const std::string job = JobBytes(4 << 20);
  WriteUntilStalled(*pair.client, job);

  auto received = ReadInBackground(pair.peer.Get(), job.size() + 1);
  pair.client->SetTimeOut(50);
  EXPECT_EQ(pair.client->Write(job.data(), static_cast<int>(job.size())),
            static_cast<int>(job.size()));
  pair.client->Close();
  std::string got = received.get();
  EXPECT_EQ(got.size(), job.size());
  EXPECT_TRUE(got == job);
}

// Other bytes after a half-sent buffer would corrupt the stream: the connection is given up.
TEST_P(WriteStallTest, OtherBytesAfterAHalfSentBufferEndTheConnection) {
  ConnectedPair pair = NarrowConnection();
  ASSERT_GE(pair.peer.Get(), 0);
  const std::string job = JobBytes(4 << 20);
  WriteUntilStalled(*pair.client, job);

  auto received = ReadInBackground(pair.peer.Get(), job.size() + 1);
  const std::string other = "other bytes";
  pair.client->Exceptions(0);
  EXPECT_EQ(pair.client->Write(other.c_str()), -1);
  EXPECT_EQ(static_cast<int>(*pair.client), -1);
  std::string got = received.get();
  EXPECT_LT(got.size(), job.size());
  EXPECT_TRUE(got == job.substr(0, got.size()));
}

INSTANTIATE_TEST_SUITE_P(Modes, WriteStallTest,
                         testing::Values(StallCase{"Throws", 1}, StallCase{"Returns", 0}),
                         [](const auto& info) { return info.param.label; });

// When nothing of a buffer went out, the next write starts afresh with its own bytes.
TEST(WriteTest, TimeOutBeforeAnyByteKeepsTheConnectionUsable) {
  ConnectedPair pair = NarrowConnection();
  ASSERT_GE(pair.peer.Get(), 0);
  int handle = static_cast<int>(*pair.client);
  std::string filler;
  const std::string chunk(1024, 'f');
  // Fill the connection until the system has had time to move what it could to the peer.
  for (int i = 0; i < 100000; ++i) {
    ssize_t sent = send(handle, chunk.data(), chunk.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent > 0) {
      filler.append(chunk, 0, static_cast<size_t>(sent));
    } else {
      pollfd entry{handle, POLLOUT, 0};
      if (poll(&entry, 1, 300) == 0) break;
    }
  }
  pair.client->SetTimeOut(2);
  pair.client->Exceptions(0);
  EXPECT_EQ(pair.client->Write("abc"), -1);
  EXPECT_EQ(pair.client->Error(), ostsock::kETimedOut);

  auto received = ReadInBackground(pair.peer.Get(), filler.size() + 4);
  pair.client->SetTimeOut(50);
  EXPECT_EQ(pair.client->Write("xyz"), 3);
  pair.client->Close();
  EXPECT_TRUE(received.get() == filler + "xyz");
}

enum class Broken { ClosedHere, ResetByPeer };

struct FailureCase {
  const char* label;
  Broken how;
  int exceptions;
  int error;
};

class WriteFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(WriteFailureTest, FailsWithTheSendResult) {
  const FailureCase& c = GetParam();
  ConnectedPair pair = ConnectToPeer(kAddress);
  ASSERT_GE(pair.peer.Get(), 0);
  if (c.how == Broken::ClosedHere) {
    pair.client->Close();
  } else {
    linger reset{1, 0};
    setsockopt(pair.peer.Get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    pair.peer.Reset();
    ASSERT_TRUE(WaitUntilReadable(static_cast<int>(*pair.client)));
  }
  pair.client->Exceptions(c.exceptions);
  if (c.exceptions) {
    try {
      pair.client->Write("data");
      FAIL() << "no exception";
    } catch (const C_Exception& e) {
      EXPECT_EQ(e.Fatal(), 1);
      EXPECT_EQ(e.Error(), 0xFFFFFFFFUL);
    }
  } else {
    EXPECT_EQ(pair.client->Write("data"), -1);
  }
  EXPECT_EQ(pair.client->Error(), c.error);
}

// A write to a reset connection fails by result and must not raise a broken-pipe signal, which
// would end the whole host process.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFailureTest,
    testing::Values(FailureCase{"ClosedThrows", Broken::ClosedHere, 1, ostsock::kENotSock},
                    FailureCase{"ClosedReturns", Broken::ClosedHere, 0, ostsock::kENotSock},
                    FailureCase{"ResetThrows", Broken::ResetByPeer, 1, ostsock::kEConnReset},
                    FailureCase{"ResetReturns", Broken::ResetByPeer, 0, ostsock::kEConnReset}),
    [](const auto& info) { return info.param.label; });

TEST(WriteFormattedTest, SendsTheTextCutTo511Characters) {
  ConnectedPair pair = ConnectToPeer(kAddress);
  ASSERT_GE(pair.peer.Get(), 0);
  EXPECT_EQ(pair.client->WriteFormatted("job %d of %s\n", 3, "four"), 14);
  const std::string longText(600, 'L');
  EXPECT_EQ(pair.client->WriteFormatted("%s", longText.c_str()), 511);
  pair.client->Close();
  EXPECT_EQ(ReceiveUpTo(pair.peer.Get(), 10000), "job 3 of four\n" + std::string(511, 'L'));
}

}  // namespace
}  // namespace vantor::test
