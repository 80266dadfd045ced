// C_Socket: reading, line reading, writing and the readiness test.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "socketlib/OstSock.h"
#include "socketlib/SystemSockets.h"

namespace {

// A failed send reports the -1 it returned, as a 32-bit value on every system.
constexpr unsigned long kSendFailed = 0xFFFFFFFFUL;

}  // namespace

int C_Socket::Fail(int fatal, unsigned long code, int result) {
  if (m_bExceptions) throw C_SocketException(fatal, code);
  return result;
}

int C_Socket::Read(char* buffer, int length) {
  using ostsock::sys::Wait;
  if (buffer == nullptr || length < 0) {
    m_nError = ostsock::kEFault;
    return -1;
  }
  for (long poll = 0; poll < m_nTimeOut; ++poll) {
    Wait wait = ostsock::sys::WaitReadable(m_socket);
    if (wait == Wait::Failed) {
      SocketError();
      return -1;
    }
    if (wait == Wait::NotReady) continue;
    std::memset(buffer, 0, static_cast<size_t>(length));
    int received = ostsock::sys::Recv(m_socket, buffer, length);
    if (received < 0) {
      SocketError();
      return received;
    }
    buffer[received] = '\0';
    return received;
  }
  m_nError = ostsock::kETimedOut;
  return Fail(0, ostsock::kETimedOut, -1);
}

// The next byte of the read-ahead buffer, refilling it with one Read; -1 when the peer closed
// the connection or the read failed.
int C_Socket::NextLineByte() {
  if (m_nReadPos >= m_nReadCount) {
    m_nReadPos = 0;
    m_nReadCount = 0;
    int received = Read(m_buffer, static_cast<int>(sizeof m_buffer) - 1);
    if (received <= 0) return -1;
    m_nReadCount = received;
  }
  return static_cast<unsigned char>(m_buffer[m_nReadPos++]);
}

// A line ends at CR, LF or CR LF and is returned at once as its characters, "\n" and a NUL.
// A CR line end does not wait for the LF that may follow it: that LF is skipped when it comes.
int C_Socket::ReadLine(char* buffer, int length) {
  if (buffer == nullptr || length <= 0) {
    m_nError = ostsock::kEFault;
    return -1;
  }
  std::memset(buffer, 0, static_cast<size_t>(length));
  int stored = 0;
  while (stored < length - 1) {
    int byte = NextLineByte();
    if (byte < 0) return -1;
    if (m_bSkipLineFeed) {
      m_bSkipLineFeed = 0;
      if (byte == '\n') continue;
    }
    if (byte == '\r' || byte == '\n') {
      m_bSkipLineFeed = byte == '\r';
      buffer[stored++] = '\n';
      buffer[stored++] = '\0';
      return stored;
    }
    buffer[stored++] = static_cast<char>(byte);
    if (byte == 0) return stored;
  }
  buffer[length - 1] = '\0';
  return stored;
}

int C_Socket::Write(const char* text) {
  if (text == nullptr) text = "";
  return Write(static_cast<const void*>(text), static_cast<int>(std::strlen(text)));
}

// Sends every byte, waiting in 100 ms polls while the system's buffer is full. The time-out
// counts polls without progress, so a peer that reads slowly is served to the end and only a
// peer that stops reading fails the write. When that happens part-way, the rest is remembered:
// offering the same bytes again sends only what is missing, so a retry never repeats data.
int C_Socket::Write(const void* data, int length) {
  using ostsock::sys::Wait;
  const char* bytes = static_cast<const char*>(data);
  if (length < 0 || (bytes == nullptr && length > 0)) {
    m_nError = ostsock::kEFault;
    return Fail(1, kSendFailed, -1);
  }
  int sent = 0;
  if (m_pUnsent != nullptr) {
    bool sameBytes = length == m_nUnsentLength &&
                     std::memcmp(bytes, m_pUnsent, static_cast<size_t>(length)) == 0;
    int resumeAt = m_nUnsentSent;
    ForgetUnsent();
    if (!sameBytes) {
      // The rest of a half-sent buffer was given up; whatever followed would corrupt the stream.
      Close();
      m_nError = ostsock::kEConnAborted;
      return Fail(1, kSendFailed, -1);
    }
    sent = resumeAt;
  }
  long idlePolls = 0;
  do {
    int result = ostsock::sys::Send(m_socket, bytes + sent, length - sent);
    if (result > 0 || (result == 0 && length == 0)) {
      sent += result;
      idlePolls = 0;
      continue;
    }
    if (result < 0 && ostsock::sys::LastError() != ostsock::kEWouldBlock) {
      SocketError();
      return Fail(1, kSendFailed, -1);
    }
    // No room in the system's buffer: wait for some.
    for (;;) {
      if (idlePolls >= m_nTimeOut) {
        m_nError = ostsock::kETimedOut;
        if (sent > 0) {
          KeepUnsent(bytes, length, sent);
          if (m_pUnsent == nullptr) {
            Close();
            return Fail(1, kSendFailed, -1);
          }
        }
        return Fail(0, ostsock::kETimedOut, -1);
      }
      ++idlePolls;
      Wait wait = ostsock::sys::WaitWritable(m_socket);
      if (wait == Wait::Failed) {
        SocketError();
        return Fail(1, kSendFailed, -1);
      }
      if (wait == Wait::Ready) break;
    }
  } while (sent < length);
  return length;
}

int C_Socket::WriteFormatted(const char* format, ...) {
  char text[512] = {};
  if (format != nullptr) {
    va_list arguments;
    va_start(arguments, format);
    if (std::vsnprintf(text, sizeof text, format, arguments) < 0) text[0] = '\0';
    va_end(arguments);
  }
  Write(static_cast<const char*>(text));
  return static_cast<int>(std::strlen(text));
}

// Bytes waiting, and also what a byte count cannot show: an empty datagram (which would hide
// every datagram queued behind it), and a stream's end or error, which a Read then reports.
int C_Socket::ReadyToRead() {
  unsigned long waiting = 0;
  if (ostsock::sys::IoctlSocket(m_socket, ostsock::kFionread, &waiting) < 0) {
    SocketError();
    return 0;
  }
  return waiting > 0 || ostsock::sys::ReadableNow(m_socket) ? 1 : 0;
}
