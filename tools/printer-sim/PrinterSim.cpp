/*
 * Plays a network printer on a loopback address: it saves each job received over TCP to a numbered
 * file and answers UDP datagrams with a status text. Open binds both sockets and must succeed
 * before Run, whose poll loop does the work on one thread. A connection waits out its accept
 * delay, is accepted or reset, may be held unread, and is then read until it ends or is dropped;
 * FinishJob records it. The configured faults act along this path, several of them triggered by
 * the byte count of the current job.
 */
#include "tools/printer-sim/PrinterSim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tools/printer-sim/JobRenderer.h"
#include "tools/printer-sim/SimOptions.h"

namespace vantor::printersim {
namespace {

// Limits how late a stop request, a delay or the end of a hold is noticed, as none of them wakes
// poll.
constexpr int kPollMs = 100;
constexpr int kBacklog = 4;

sockaddr_in LoopbackName(const std::string& address, int port) {
  sockaddr_in name{};
  name.sin_family = AF_INET;
  name.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, address.c_str(), &name.sin_addr);
  return name;
}

int BoundPort(int fd) {
  sockaddr_in name{};
  socklen_t size = sizeof name;
  // With port 0 the kernel chooses, so the number is read back from the socket.
  getsockname(fd, reinterpret_cast<sockaddr*>(&name), &size);
  return ntohs(name.sin_port);
}

int OpenSocket(int type, const std::string& address, int port, int* boundPort,
               std::string* error) {
  int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::string("cannot create a socket: ") + std::strerror(errno);
    return -1;
  }
  // A restarted printer may take its job port back at once. Not for the status port: there
  // the option would let two printers share one port without either noticing.
  if (type == SOCK_STREAM) {
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  }
  sockaddr_in name = LoopbackName(address, port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&name), sizeof name) != 0) {
    *error = "cannot open " + std::string(type == SOCK_STREAM ? "TCP" : "UDP") + " port " +
             std::to_string(port) + " on " + address + ": " + std::strerror(errno);
    // close may change errno, so the message is built first.
    close(fd);
    return -1;
  }
  *boundPort = BoundPort(fd);
  return fd;
}

// Ends a connection with a reset, the way a printer that drops a job does.
void ResetConnection(int fd) {
  // Lingering for 0 seconds makes close discard unsent data and send RST instead of the usual FIN.
  linger reset{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  close(fd);
}

std::string PeerText(const sockaddr_in& peer) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
}

// The number after the highest job-NNNN.prn already in the folder, so that jobs saved by an
// earlier run are never overwritten.
int NextJobNumber(const std::string& folder) {
  const std::string prefix = "job-";
  const std::string suffix = ".prn";
  int highest = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    // The length test leaves at least one character between prefix and suffix, so "job-.prn" never
    // reaches stoi with an empty string.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // A number of up to nine digits fits an int, so stoi cannot overflow. With job-0007.prn and
    // job-0012.prn present, the next number is 13.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    highest = std::max(highest, std::stoi(digits));
  }
  return highest + 1;
}

void CloseIfOpen(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

}  // namespace

PrinterSim::PrinterSim(SimConfig config, std::ostream* log)
    : m_config(std::move(config)), m_log(log), m_start(Clock::now()) {}

PrinterSim::~PrinterSim() {
  if (m_jobFile != nullptr) std::fclose(m_jobFile);
  CloseIfOpen(&m_jobFd);
  CloseIfOpen(&m_listenFd);
  CloseIfOpen(&m_statusFd);
}

bool PrinterSim::Open(std::string* error) {
  if (!IsLoopbackAddress(m_config.address)) {
    *error = "refusing to listen on " + m_config.address + ": only 127.0.0.x is allowed";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(m_config.jobsDir, ec);
  if (!std::filesystem::is_directory(m_config.jobsDir)) {
    *error = "cannot create the jobs folder " + m_config.jobsDir;
    return false;
  }
  m_firstJobNumber = NextJobNumber(m_config.jobsDir);
  m_listenFd = OpenSocket(SOCK_STREAM, m_config.address, m_config.jobPort, &m_jobPort, error);
  if (m_listenFd < 0) return false;
  m_statusFd =
      OpenSocket(SOCK_DGRAM, m_config.address, m_config.statusPort, &m_statusPort, error);
  // The job socket opened above is closed by the destructor in this case.
  if (m_statusFd < 0) return false;
  // The time limits count from here, not from construction.
  m_start = Clock::now();
  // Bound but not yet listening: connections are refused until the refusal time is over.
  StartListeningWhenDue();
  Log("printer on " + m_config.address + ": job port " + std::to_string(m_jobPort) +
      ", status port " + std::to_string(m_statusPort) + ", jobs in " + m_config.jobsDir);
  return true;
}

bool PrinterSim::ShouldStop() const {
  if (m_stop.load()) return true;
  // For both limits, 0 means none. Dropped jobs count as well, since FinishJob records them too.
  if (m_config.maxJobs > 0 && static_cast<int>(m_jobs.size()) >= m_config.maxJobs) return true;
  return m_config.maxSeconds > 0 &&
         Clock::now() - m_start >= std::chrono::seconds(m_config.maxSeconds);
}

void PrinterSim::StartListeningWhenDue() {
  if (m_listening || m_listenFd < 0) return;
  if (Clock::now() - m_start < std::chrono::seconds(m_config.refuseSeconds)) return;
  if (listen(m_listenFd, kBacklog) != 0) {
    Log(std::string("cannot listen on the job port: ") + std::strerror(errno));
    return;
  }
  m_listening = true;
  if (m_config.refuseSeconds > 0) Log("job port open");
}

int PrinterSim::Run() {
  while (!ShouldStop()) {
    StartListeningWhenDue();
    pollfd fds[3];
    int count = 0;
    // The status socket is polled on every turn, so status is answered during refusal, delay and
    // hold alike.
    fds[count++] = {m_statusFd, POLLIN, 0};
    int jobIndex = -1;
    int listenIndex = -1;
    // While a job is held, its socket is not polled: the data stays in the kernel's buffers, and a
    // large job stalls the sender.
    if (m_jobFd >= 0 && Clock::now() >= m_holdUntil) {
      if (!m_holding) {
        jobIndex = count;
        fds[count++] = {m_jobFd, POLLIN, 0};
      } else {
        m_holding = false;  // the hold is over: the job rules apply from now on
        ApplyJobRules();
      }
    } else if (m_jobFd >= 0) {
    } else if (m_listening && !m_connectionWaiting) {
      // The listening socket is left out while a job is open or a connection waits, so there is
      // one job at a time and further clients queue in the backlog.
      listenIndex = count;
      fds[count++] = {m_listenFd, POLLIN, 0};
    }
    int ready = poll(fds, static_cast<nfds_t>(count), kPollMs);
    if (ready < 0 && errno != EINTR) {
      Log(std::string("poll failed: ") + std::strerror(errno));
      break;
    }
    if (ready > 0 && (fds[0].revents & POLLIN)) AnswerStatusDatagram();
    // Any event counts, not just POLLIN, so that a hang-up or error reaches recv and ends the job.
    if (jobIndex >= 0 && fds[jobIndex].revents != 0) ReceiveJobBytes();
    if (listenIndex >= 0 && (fds[listenIndex].revents & POLLIN)) {
      // The kernel has already completed the handshake, so the client sees an open connection
      // during the accept delay.
      m_connectionWaiting = true;
      m_waitingSince = Clock::now();
    }
    if (m_connectionWaiting) AcceptWhenDue();
  }
  // A stop in the middle of a job keeps what has arrived and records it as not dropped.
  if (m_jobFd >= 0) FinishJob(false);
  Log("stopped after " + std::to_string(m_jobs.size()) + " job(s)");
  return static_cast<int>(m_jobs.size());
}

void PrinterSim::AnswerStatusDatagram() {
  char buffer[2048];
  sockaddr_in from{};
  socklen_t size = sizeof from;
  ssize_t count =
      recvfrom(m_statusFd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
  if (count < 0) return;
  // The conditional yields a temporary string, and binding it to the reference keeps it alive to
  // the end of the method.
  const std::string& text = m_printerError ? std::string(kPrinterErrorStatus) : m_config.statusText;
  if (m_config.emptyDatagrams) sendto(m_statusFd, "", 0, 0, reinterpret_cast<sockaddr*>(&from), size);
  sendto(m_statusFd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&from), size);
}

void PrinterSim::AcceptWhenDue() {
  if (Clock::now() - m_waitingSince < std::chrono::milliseconds(m_config.acceptDelayMs)) return;
  m_connectionWaiting = false;
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  int fd = accept4(m_listenFd, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC);
  if (fd < 0) return;
  // The count runs over the whole simulation, so with refuseAttempts at 2 the third connection
  // becomes the first job.
  if (m_refusedSoFar < m_config.refuseAttempts) {
    ++m_refusedSoFar;
    ResetConnection(fd);
    Log("connection from " + PeerText(peer) + " reset (" + std::to_string(m_refusedSoFar) +
        " of " + std::to_string(m_config.refuseAttempts) + ")");
    return;
  }
  char name[32];
  // With first number 13 and two jobs recorded, the file is job-0015.prn.
  int number = m_firstJobNumber + static_cast<int>(m_jobs.size());
  std::snprintf(name, sizeof name, "job-%04d.prn", number);
  m_current = JobRecord{};
  m_current.path = (std::filesystem::path(m_config.jobsDir) / name).string();
  m_jobFile = std::fopen(m_current.path.c_str(), "wb");
  if (m_jobFile == nullptr) {
    Log("cannot write " + m_current.path + ": " + std::strerror(errno) + "; connection reset");
    ResetConnection(fd);
    return;
  }
  m_jobFd = fd;
  m_replied = false;
  Log("job " + std::to_string(m_jobs.size() + 1) + " from " + PeerText(peer));
  m_holdUntil = Clock::now() + std::chrono::milliseconds(m_config.holdMs);
  m_holding = m_config.holdMs > 0;
  // Without a hold the rules run at 0 bytes, so a dropAfter of 0 resets the connection before
  // anything is read.
  if (!m_holding) ApplyJobRules();
}

void PrinterSim::ReceiveJobBytes() {
  char buffer[65536];
  ssize_t count = recv(m_jobFd, buffer, sizeof buffer, 0);
  if (count < 0) {
    if (errno == EINTR || errno == EAGAIN) return;
    Log(std::string("job connection failed: ") + std::strerror(errno));
    FinishJob(false);
    return;
  }
  if (count == 0) {
    // The client ended its data; a printer may still say something before it closes.
    if (!m_config.endReply.empty())
      send(m_jobFd, m_config.endReply.data(), m_config.endReply.size(), MSG_NOSIGNAL);
    FinishJob(false);
    return;
  }
  long long take = count;
  // With dropAfter at 100000 and 65536 bytes saved, at most 34464 more are taken, so the file ends
  // exactly at the limit.
  if (m_config.dropAfter >= 0) take = std::min(take, m_config.dropAfter - m_current.bytes);
  if (take > 0 && std::fwrite(buffer, 1, static_cast<size_t>(take), m_jobFile) !=
                      static_cast<size_t>(take)) {
    Log("cannot write " + m_current.path + "; job dropped");
    ResetConnection(m_jobFd);
    // Setting -1 keeps FinishJob from closing the same descriptor a second time.
    m_jobFd = -1;
    FinishJob(true);
    return;
  }
  m_current.bytes += take;
  ApplyJobRules();
}

// The faults that depend on how much of the job has arrived.
void PrinterSim::ApplyJobRules() {
  if (m_config.errorAfter >= 0 && m_current.bytes >= m_config.errorAfter && !m_printerError) {
    m_printerError = true;
    Log(std::string("reporting \"") + kPrinterErrorStatus + "\" after " +
        std::to_string(m_current.bytes) + " bytes");
  }
  if (!m_config.reply.empty() && !m_replied && m_current.bytes >= m_config.replyAfter) {
    m_replied = true;
    // MSG_NOSIGNAL keeps a client that has gone from ending the simulator with SIGPIPE.
    send(m_jobFd, m_config.reply.data(), m_config.reply.size(), MSG_NOSIGNAL);
  }
  // Comes last because it finishes the job and m_jobFd is gone afterwards; a reply due at the same
  // byte count is sent before the reset.
  if (m_config.dropAfter >= 0 && m_current.bytes >= m_config.dropAfter) {
    ResetConnection(m_jobFd);
    m_jobFd = -1;
    FinishJob(true);
  }
}

void PrinterSim::FinishJob(bool dropped) {
  CloseIfOpen(&m_jobFd);
  // Closing writes out the buffered bytes, so it must precede RenderJob, which has Ghostscript
  // read the file.
  if (m_jobFile != nullptr) std::fclose(m_jobFile);
  m_jobFile = nullptr;
  m_printerError = false;
  m_current.dropped = dropped;
  Log("job " + std::to_string(m_jobs.size() + 1) + ": " + std::to_string(m_current.bytes) +
      " bytes saved to " + m_current.path + (dropped ? " (connection dropped)" : ""));
  // Rendering blocks the loop, so no status is answered until Ghostscript ends.
  if (m_config.render) {
    RenderResult rendered = RenderJob(m_current.path, m_config);
    m_current.pages = rendered.pages;
    m_current.renderError = rendered.error;
    Log(rendered.error.empty()
            ? "job " + std::to_string(m_jobs.size() + 1) + ": " +
                  std::to_string(rendered.pages.size()) + " page(s) rendered"
            : "job " + std::to_string(m_jobs.size() + 1) + ": " + rendered.error);
  }
  // The size of m_jobs gives the job number in the messages above, so the record is added last.
  m_jobs.push_back(m_current);
}

void PrinterSim::Log(const std::string& line) const {
  if (m_log != nullptr && !m_config.quiet) *m_log << "vantorprint-printer: " << line << std::endl;
}

}  // namespace vantor::printersim
