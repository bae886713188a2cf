/*
 * Runs child processes for the tests, either to completion with their output captured or in the
 * background with their output in a log. Both ways build the exec arrays, fork, and hand the child
 * to exec_child(), which gives it its own process group so that a negative pid reaches its helpers
 * too. Time limits are absolute now_ms() deadlines, so successive waits share one budget. The
 * remaining helpers handle temporary directories, UDP ports and files.
 */
#include "agents/agent_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace test_agents {
namespace {

// argv and envp as the NUL-terminated arrays exec wants; built before fork, since the
// child may only make async-signal-safe calls.
class ExecArguments {
 public:
  ExecArguments(const std::vector<std::string>& argv, const Environment& env) : argv_(argv) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (!overridden(*entry, env)) env_.emplace_back(*entry);
    }
    env_.insert(env_.end(), env.begin(), env.end());
    // Pointers are taken only once both vectors are complete, since a growing vector moves its
    // strings and would leave earlier pointers dangling.
    for (auto& arg : argv_) argv_pointers_.push_back(arg.data());
    for (auto& entry : env_) env_pointers_.push_back(entry.data());
    argv_pointers_.push_back(nullptr);
    env_pointers_.push_back(nullptr);
  }
  char* const* argv() { return argv_pointers_.data(); }
  char* const* envp() { return env_pointers_.data(); }

 private:
  static bool overridden(const std::string& entry, const Environment& env) {
    // Keeping the '=' makes the name match whole: the entry "HOME=/root" is displaced by "HOME=/x"
    // but not by "HOMEDIR=/y".
    const std::string name = entry.substr(0, entry.find('=') + 1);
    for (const auto& replacement : env) {
      if (replacement.compare(0, name.size(), name) == 0) return true;
    }
    return false;
  }
  std::vector<std::string> argv_;
  std::vector<std::string> env_;
  std::vector<char*> argv_pointers_;
  std::vector<char*> env_pointers_;
};

// In the child: own process group, die with the parent, then exec. Never returns.
[[noreturn]] void exec_child(ExecArguments& arguments, pid_t parent) {
  setpgid(0, 0);
  // The death signal covers a parent that dies from here on, and the getppid() check after it
  // covers one that died before this call. The opposite order would leave a gap.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);  // the parent is already gone
  execvpe(arguments.argv()[0], arguments.argv(), arguments.envp());
  _exit(127);
}

void drain(int fd, std::string* into, bool* open) {
  char buffer[4096];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  // An interrupted or would-block read leaves the pipe open for the next round; end of file or
  // another error closes it.
  if (got > 0) {
    into->append(buffer, static_cast<std::size_t>(got));
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    *open = false;
  }
}

// Reads both pipes until they close or the deadline passes; true if they closed in time.
bool collect_output(int out_fd, int err_fd, int64_t deadline, CommandResult* result) {
  bool out_open = true;
  bool err_open = true;
  while (out_open || err_open) {
    const int64_t left = deadline - now_ms();
    if (left <= 0) return false;
    // poll skips negative descriptors, so a closed pipe no longer wakes the loop. Watching both
    // pipes together keeps the child from blocking on a full stderr while we wait for stdout.
    pollfd fds[2] = {{out_open ? out_fd : -1, POLLIN, 0}, {err_open ? err_fd : -1, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) return false;
    if (fds[0].revents != 0) drain(out_fd, &result->out, &out_open);
    if (fds[1].revents != 0) drain(err_fd, &result->err, &err_open);
  }
  return true;
}

// Waits for the child to exit until the deadline; true and the status if it did.
bool wait_until(pid_t pid, int64_t deadline, int* status) {
  while (true) {
    // The child is polled before the clock is checked, so one that has already exited is still
    // reaped when collect_output() has used up all the time.
    const pid_t done = waitpid(pid, status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return done == pid;
    if (now_ms() >= deadline) return false;
    sleep_ms(5);
  }
}

// Binds a loopback socket briefly to test a port. With port 0 the kernel picks one, which
// getsockname() then reveals. The port is found free, not reserved, because the socket is closed
// before returning.
bool bind_udp(int family, uint16_t port, uint16_t* bound_port) {
  const int fd = socket(family, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  sockaddr_storage address{};
  socklen_t size = 0;
  if (family == AF_INET) {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    size = sizeof *v4;
  } else {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    v6->sin6_addr = in6addr_loopback;
    size = sizeof *v6;
  }
  bool ok = bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  if (ok && bound_port != nullptr) {
    *bound_port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&address)->sin_port
                                          : reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
  }
  close(fd);
  return ok;
}

}  // namespace

CommandResult run_command(const std::vector<std::string>& argv, const Environment& env,
                          int timeout_ms) {
  CommandResult result;
  ExecArguments arguments(argv, env);
  int out_pipe[2];
  int err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return result;
  if (pipe2(err_pipe, O_CLOEXEC) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return result;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    exec_child(arguments, parent);
  }
  // While the parent holds the write ends, the pipes cannot report end of file and
  // collect_output() would run to its deadline.
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (pid > 0) {
    const int64_t deadline = now_ms() + timeout_ms;
    collect_output(out_pipe[0], err_pipe[0], deadline, &result);
    int status = 0;
    // Closed pipes do not prove that the child has exited, so the rest of the time goes to waiting
    // for it. Death by a signal leaves finished false and exit_code -1.
    if (wait_until(pid, deadline, &status)) {
      result.finished = WIFEXITED(status);
      result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
      // The group may not exist yet if the child has not reached setpgid(), hence the second kill
      // aimed at the child alone.
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
  close(out_pipe[0]);
  close(err_pipe[0]);
  return result;
}

// Stops any earlier child first. True means that the fork worked: a program that cannot be
// executed exits with 127 in the child, and running() then turns false.
bool BackgroundProcess::start(const std::vector<std::string>& argv, const Environment& env,
                              const std::string& log_file, std::string* failure) {
  stop();
  ExecArguments arguments(argv, env);
  const int log_fd = open(log_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (log_fd < 0) {
    *failure = "cannot open " + log_file + ": " + std::strerror(errno);
    return false;
  }
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    const int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, STDIN_FILENO);
    dup2(log_fd, STDOUT_FILENO);
    dup2(log_fd, STDERR_FILENO);
    exec_child(arguments, parent);
  }
  close(log_fd);
  if (pid_ < 0) {
    *failure = std::string("fork failed: ") + std::strerror(errno);
    return false;
  }
  setpgid(pid_, pid_);  // also here, so that stop() finds the group even before exec
  return true;
}

bool BackgroundProcess::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == 0) return true;
  kill(-pid_, SIGKILL);  // the helpers it started, if any
  // The child has been reaped, so its number may be reused; forgetting it keeps a later stop()
  // from signalling a stranger.
  pid_ = -1;
  return false;
}

void BackgroundProcess::stop() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);
  int status = 0;
  if (!wait_until(pid_, now_ms() + 3000, &status)) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  kill(-pid_, SIGKILL);  // whatever of the group outlived its leader
  pid_ = -1;
}

TempDir::TempDir(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp fills in the X characters inside pattern itself. On failure path_ stays empty, which
  // ok() and the destructor test.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

uint16_t free_udp_port() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    uint16_t port = 0;
    // The kernel chooses a number on IPv4, and the same number must then be free on IPv6. Without
    // an IPv6 loopback all 50 attempts fail and the result is 0.
    if (bind_udp(AF_INET, 0, &port) && port >= 1024 && bind_udp(AF_INET6, port, nullptr)) {
      return port;
    }
  }
  return 0;
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return static_cast<bool>(file);
}

// A file that cannot be opened gives "", the same as an empty one.
std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string log_tail(const std::string& path, std::size_t max_lines) {
  std::istringstream text(read_file(path));
  std::deque<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    lines.push_back(line);
    if (lines.size() > max_lines) lines.pop_front();
  }
  std::string tail;
  for (const auto& line : lines) tail += "\n  " + line;
  return tail;
}

// The steady clock keeps deadlines unaffected by changes of the system time.
int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void sleep_ms(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace test_agents
