// Process plumbing for the test agents: commands run to completion with a time limit,
// background children in their own process group, throwaway directories, free ports.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_agents {

// Extra environment entries, "NAME=value", added to (or replacing those of) our own.
using Environment = std::vector<std::string>;

struct CommandResult {
  bool finished = false;  // exited on its own before the time limit
  int exit_code = -1;     // exit status when finished, -1 otherwise
  std::string out;        // everything written to stdout
  std::string err;        // everything written to stderr
};

// Runs argv[0] (looked up in PATH) to completion; kills it after timeout_ms.
CommandResult run_command(const std::vector<std::string>& argv, const Environment& env,
                          int timeout_ms);

// A child running in the background, its own process group leader, stdout and stderr
// appended to a log file. It dies with the test process (PR_SET_PDEATHSIG), so an aborted
// test leaves no agent behind. The destructor stops the whole group.
class BackgroundProcess {
 public:
  BackgroundProcess() = default;
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;
  ~BackgroundProcess() { stop(); }

  // Starts argv; false (and why in *failure) when fork or exec fails.
  bool start(const std::vector<std::string>& argv, const Environment& env,
             const std::string& log_file, std::string* failure);
  bool running();  // still alive (reaps it when it has exited)
  pid_t pid() const { return pid_; }
  void stop();  // SIGTERM to the group, SIGKILL if it lingers; waits for the child

 private:
  pid_t pid_ = -1;
};

// A directory under $TMPDIR (or /tmp), removed with everything in it by the destructor.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix);
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A UDP port that is free on 127.0.0.1 and on [::1] at the time of the call; 0 if none found.
uint16_t free_udp_port();

bool write_file(const std::string& path, const std::string& text);
std::string read_file(const std::string& path);
// The last max_lines lines of a log file, for failure messages.
std::string log_tail(const std::string& path, std::size_t max_lines = 15);

// Milliseconds on a monotonic clock.
int64_t now_ms();
void sleep_ms(int milliseconds);

}  // namespace test_agents
