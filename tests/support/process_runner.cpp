/*
 * Runs a program in a forked child and gathers its output, errors and way of ending. RunProcess
 * opens a Channel per stream, ExecChild wires the write ends to the child's standard streams, and
 * Drain copies the read ends into the result's strings until they close or time runs out. Only
 * then is the child killed if need be, and reaped.
 */
#include "support/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace test_support {
namespace {

// A descriptor of -1 means not open. The sink is borrowed and must outlive the draining; here it
// points into RunProcess's result.
struct Channel {
  int read_end = -1;
  int write_end = -1;
  std::string* sink = nullptr;
};

bool OpenPipe(Channel& channel) {
  int ends[2];
  // Close-on-exec drops the original ends in the new program, while the dup2 copies on stdout and
  // stderr do not inherit the flag and stay open.
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  channel.read_end = ends[0];
  channel.write_end = ends[1];
  return true;
}

bool OpenTerminal(Channel& channel) {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return false;
  termios mode;
  tcgetattr(slave, &mode);
  cfmakeraw(&mode);  // no "\n" -> "\r\n" translation
  tcsetattr(slave, TCSANOW, &mode);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  channel.read_end = master;
  channel.write_end = slave;
  return true;
}

// Resetting to -1 makes a second call harmless and marks the channel as closed for Drain.
void CloseEnd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

[[noreturn]] void ExecChild(const std::string& program, const std::vector<std::string>& arguments,
                            const ProcessOptions& options, const Channel& out, const Channel& err) {
  // Reading standard input gives end of file at once, so the child can't wait on the test's own
  // input.
  int null_input = open("/dev/null", O_RDONLY);
  if (null_input >= 0) dup2(null_input, STDIN_FILENO);
  if (out.write_end >= 0) {
    dup2(out.write_end, STDOUT_FILENO);
  } else {
    // The child inherits the test's stdout, so it has to be closed explicitly.
    close(STDOUT_FILENO);
  }
  dup2(err.write_end, STDERR_FILENO);
  if (options.stdout_mode == StdoutMode::kTerminal) setsid();
  for (const auto& [name, value] : options.environment) {
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
  std::vector<char*> argv;
  std::string argv0 = options.argv0.empty() ? program : options.argv0;
  argv.push_back(argv0.data());
  // Copies all strings before taking pointers, because execv wants writable char pointers that
  // stay valid until the call.
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // Reached only when execv fails, which the caller sees as exit code 127. _exit skips the exit
  // handlers and buffered output inherited from the test process.
  _exit(127);
}

double SecondsSince(const timespec& start) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The nanosecond part may be negative: from 1.9 s to 3.1 s gives 2 - 0.8 = 1.2.
  return static_cast<double>(now.tv_sec - start.tv_sec) +
         static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9;
}

// Reads both channels until they are closed or the deadline passes.
bool Drain(Channel* channels, size_t count, int timeout_seconds) {
  // The time limit covers the whole run and does not restart with each read.
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  size_t open_channels = count;
  while (open_channels > 0) {
    const double left = timeout_seconds - SecondsSince(start);
    if (left <= 0) return false;
    pollfd fds[2];
    // A closed channel keeps its slot with descriptor -1, which poll ignores, so indexes still
    // match the channels.
    for (size_t i = 0; i < count; ++i) fds[i] = {channels[i].read_end, POLLIN, 0};
    // Adding 1 rounds up: with 0.4 ms left the cast gives 0, and poll would return at once and
    // spin.
    const int ready = poll(fds, count, static_cast<int>(left * 1000) + 1);
    if (ready < 0 && errno != EINTR) return false;
    for (size_t i = 0; i < count; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        channels[i].sink->append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        // EOF, or EIO from a terminal whose last writer has gone.
        CloseEnd(channels[i].read_end);
        --open_channels;
      }
    }
  }
  return true;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options) {
  ProcessResult result;
  Channel out{-1, -1, &result.output};
  Channel err{-1, -1, &result.errors};
  const bool out_ok =
      options.stdout_mode == StdoutMode::kClosed ||
      (options.stdout_mode == StdoutMode::kTerminal ? OpenTerminal(out) : OpenPipe(out));
  if (!out_ok || !OpenPipe(err)) return result;

  const pid_t child = fork();
  if (child == 0) ExecChild(program, arguments, options, out, err);
  // The parent must drop its write ends, or the pipes would never reach end of file and Drain
  // would run to the time limit.
  CloseEnd(out.write_end);
  CloseEnd(err.write_end);
  if (child < 0) {
    CloseEnd(out.read_end);
    CloseEnd(err.read_end);
    return result;
  }

  Channel channels[2];
  size_t count = 0;
  // Drain works on these copies, so from here on the descriptors are closed through channels and
  // not through out or err.
  if (out.read_end >= 0) channels[count++] = out;
  channels[count++] = err;
  result.timed_out = !Drain(channels, count, options.timeout_seconds);
  // Must come before waitpid, which would otherwise block until the child ended by itself.
  if (result.timed_out) kill(child, SIGKILL);
  for (size_t i = 0; i < count; ++i) CloseEnd(channels[i].read_end);

  int status = 0;
  // A signal may interrupt the wait, so it is retried until the child is reaped.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

ProcessResult RunVarpoke(const std::vector<std::string>& arguments, const ProcessOptions& options) {
  return RunProcess(VARPOKE_BINARY, arguments, options);
}

}  // namespace test_support
