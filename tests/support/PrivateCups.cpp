/*
 * Starts a cupsd child on generated configuration files, waits until its unix socket answers, and
 * then points this process's CUPS clients at it. The constructor does all of this and undoes it if
 * any step fails, so an object exists either way and `pid_` tells whether a scheduler is running.
 * Queue commands go through the shell and find the scheduler by the CUPS_SERVER variable. Stop()
 * ends the child and resets the clients, and the destructor calls it again whatever happened
 * before.
 */
#include "tests/support/PrivateCups.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/TestSupport.h"

namespace vantor::test {

namespace {

namespace fs = std::filesystem;

const char* const kCupsd = "/usr/sbin/cupsd";

// Binding to port 0 makes the kernel choose a free port, which getsockname then reads back. The
// socket is closed before returning so that cupsd can bind the port itself. Returns 0 when either
// call fails.
int FreeLoopbackPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

bool CanConnect(const std::string& path) {
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // The path has to fit in sun_path, which holds 108 bytes on Linux including the terminator.
  snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
  const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

void GiveTo(const fs::path& path, uid_t uid, gid_t gid) {
  if (chown(path.c_str(), uid, gid) != 0) std::perror(path.c_str());
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
}

}  // namespace

PrivateCups::PrivateCups() {
  installed_ = access(kCupsd, X_OK) == 0;
  if (!installed_) {
    problem_ = "cupsd is not installed (package cups)";
    return;
  }
  // Stop() matters after a timeout: Start() then returns false with the child still alive and
  // `pid_` set, and Running() would otherwise report true.
  if (!Start()) Stop();
}

PrivateCups::~PrivateCups() { Stop(); }

bool PrivateCups::Start() {
  const passwd* lp = getpwnam("lp");
  if (!lp) {
    problem_ = "there is no user lp for the scheduler to run as";
    return false;
  }
  if (geteuid() != 0) {
    problem_ = "a private cupsd needs to start as root";
    return false;
  }
  dir_ = MakeTempDir("cups");
  // WriteText does not create parent folders, so "conf" must exist before the configuration is
  // written.
  for (const char* sub : {"conf", "spool", "spool/tmp", "cache", "state", "log"}) fs::create_directories(dir_ + "/" + sub);
  socket_ = dir_ + "/cups.sock";
  const int port = FreeLoopbackPort();

  // FileDevice Yes lets queues use file: URIs, so a test can have its print data land in a file.
  WriteText(dir_ + "/conf/cups-files.conf",
            "User lp\nGroup lp\nSystemGroup root\n"
            "ServerRoot " + dir_ + "/conf\nRequestRoot " + dir_ + "/spool\nTempDir " + dir_ + "/spool/tmp\n"
            "CacheDir " + dir_ + "/cache\nStateDir " + dir_ + "/state\n"
            "AccessLog " + dir_ + "/log/access_log\nErrorLog " + dir_ + "/log/error_log\n"
            "PageLog " + dir_ + "/log/page_log\nFileDevice Yes\n");
  // No section names an AuthType, so lpadmin can manage queues without a password prompt.
  WriteText(dir_ + "/conf/cupsd.conf",
            "Listen " + socket_ + "\nListen 127.0.0.1:" + std::to_string(port) + "\n"
            "WebInterface No\nBrowsing No\nLogLevel info\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  // The scheduler's children run as lp and must reach every folder.
  std::error_code ec;
  // mkdtemp creates the folder with mode 0700; this opens it to 0755.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec, ec);
  // Ownership changes only after all folders and both configuration files exist, because the walk
  // covers just what is there at this moment.
  GiveTo(dir_, lp->pw_uid, lp->pw_gid);
  for (const auto& entry : fs::recursive_directory_iterator(dir_)) GiveTo(entry.path(), lp->pw_uid, lp->pw_gid);

  const std::string conf = dir_ + "/conf/cupsd.conf";
  const std::string files = dir_ + "/conf/cups-files.conf";
  const pid_t child = fork();
  if (child == 0) {
    const std::string log = dir_ + "/log/cupsd.out";
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    // With -f cupsd stays in the foreground and remains this process's direct child, so `pid_` is
    // the scheduler's own and waitpid can see it exit.
    execl(kCupsd, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
    // _exit skips the exit handlers and static destructors copied from the parent. A normal exit
    // would run the temporary folder clean-up and delete the parent's folders.
    _exit(127);
  }
  if (child < 0) {
    problem_ = "cannot fork cupsd";
    return false;
  }
  pid_ = child;

  // Wait until the scheduler accepts connections (or gives up).
  for (int i = 0; i < 200; ++i) {
    int status = 0;
    // WNOHANG returns 0 while the child runs. Once it has been reaped the number may be reused, so
    // `pid_` is cleared to keep Stop() from signalling another process.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      problem_ = "cupsd exited at start-up: " + ReadFileOrEmpty(dir_ + "/log/cupsd.out") + ErrorLog();
      return false;
    }
    if (CanConnect(socket_)) {
      // The variable reaches the tools that Run() starts; cupsSetServer covers libcups calls made
      // in this process.
      setenv("CUPS_SERVER", socket_.c_str(), 1);
      cupsSetServer(socket_.c_str());
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  problem_ = "cupsd did not start listening: " + ErrorLog();
  return false;
}

// SIGKILL gives cupsd no chance to shut down in order. Clearing `pid_` makes the later Stop() skip
// the signal, but it still resets the client settings because `socket_` is kept.
void PrivateCups::KillScheduler() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

void PrivateCups::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  if (!socket_.empty()) {
    unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }
}

std::string PrivateCups::Run(const std::string& commandLine) {
  std::string out;
  // The parentheses apply 2>&1 to the whole line, not just to its last command, so error messages
  // are in the result as well. The exit status is dropped, which is why the queue methods look for
  // a marker.
  if (FILE* p = popen(("(" + commandLine + ") 2>&1").c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

bool PrivateCups::AddRawQueue(const std::string& name, const std::string& uri) {
  // The echo runs only if lpadmin succeeds. -E has to follow -p: there it enables the queue and
  // accepts jobs, while before it the option asks for encryption.
  const std::string out = Run("lpadmin -p '" + name + "' -v '" + uri + "' -m raw -E && echo QUEUE-OK");
  if (out.find("QUEUE-OK") == std::string::npos) {
    problem_ = "lpadmin could not create " + name + ": " + out;
    return false;
  }
  return true;
}

// Unlike AddRawQueue, a failure here leaves Problem() as it was.
bool PrivateCups::DeleteQueue(const std::string& name) {
  const std::string out = Run("lpadmin -x '" + name + "' && echo QUEUE-OK");
  return out.find("QUEUE-OK") != std::string::npos;
}

std::string PrivateCups::ErrorLog() const { return ReadFileOrEmpty(dir_ + "/log/error_log"); }

}  // namespace vantor::test
