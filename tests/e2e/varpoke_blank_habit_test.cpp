// The habit of other tools, an option, a blank, then its value. A secret so
// typed ("-c ops_wr12") ends the run with exit 1 before anything is sent,
// shows nowhere - neither in the output nor in the process list - and the
// message names the option and its right form. Any other value so typed
// only gets a hint in its wrong-parameter line.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/process_runner.h"

extern char** environ;

namespace {

const char* const kSecret = "Blank-Habit-Secret-7";

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A UDP socket on 127.0.0.1 that the run is pointed at; it tells afterwards
// whether anything arrived.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { close(fd_); }
  int port() const { return port_; }
  bool received() const {
    char datagram[2048];
    return recv(fd_, datagram, sizeof datagram, MSG_DONTWAIT) >= 0;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

struct Seen {
  std::string command_line;  // /proc/PID/cmdline while the run was held
  std::string output;
  int exit_code = -1;
};

// Runs varpoke with its standard output on a pipe that is already full, so
// that its first write holds it; the process list is read then, and the pipe
// drained afterwards.
Seen RunHeld(const std::vector<std::string>& options) {
  int pipe_ends[2];
  EXPECT_EQ(pipe(pipe_ends), 0);
  fcntl(pipe_ends[1], F_SETPIPE_SZ, 4096);
  fcntl(pipe_ends[1], F_SETFL, O_NONBLOCK);
  const std::string filler(4096, 'f');
  size_t filled = 0;
  for (ssize_t n; (n = write(pipe_ends[1], filler.data(), filler.size())) > 0;) {
    filled += static_cast<size_t>(n);
  }
  fcntl(pipe_ends[1], F_SETFL, 0);

  std::vector<std::string> arguments = {VARPOKE_BINARY};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, VARPOKE_BINARY, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);

  // Held in its write once it sleeps; the start, where the secrets are
  // blanked, lies long before.
  const std::string stat_path = "/proc/" + std::to_string(pid) + "/stat";
  for (int tries = 0; tries < 200; ++tries) {
    const std::string stat = ReadFile(stat_path);
    const size_t state = stat.rfind(')');
    if (state != std::string::npos && stat.compare(state + 2, 1, "S") == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Seen seen;
  seen.command_line = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");

  std::string drained;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    drained.append(buffer, static_cast<size_t>(n));
  }
  close(pipe_ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  seen.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  seen.output = drained.substr(std::min(filled, drained.size()));
  return seen;
}

struct SecretCase {
  std::vector<std::string> options;  // before the secret
  const char* message;
};

TEST(BlankHabit, ASecretTypedAfterABlankIsRefusedAndShownNowhere) {
  if (std::getenv("VARPOKE_UNDER_VALGRIND") != nullptr) {
    GTEST_SKIP() << "under memcheck the process list shows memcheck's own command line";
  }
  const SecretCase cases[] = {
      {{"-v:2c", "-c"},
       "%Invalid parameter: community (-c) given apart from its value. Write -c:VALUE, with no "
       "blank."},
      {{"-v:3", "-sn:ops", "-ap:SHA", "-aw"},
       "%Invalid parameter: authentication password (-aw) given apart from its value. Write "
       "-aw:VALUE, with no blank."},
      {{"-v:3", "-sn:ops", "-ap:SHA", "-aw:Auth-Words-1", "-pp:AES128", "/PW"},
       "%Invalid parameter: privacy password (-pw) given apart from its value. Write /PW:VALUE, "
       "with no blank."},
  };
  for (const SecretCase& secret_case : cases) {
    const Listener listener;
    std::vector<std::string> options = secret_case.options;
    options.insert(options.end(), {kSecret, "-r:127.0.0.1", "-p:" + std::to_string(listener.port()),
                                   "-t:1", "-o:.1.3.6.1.2.1.1.5.0", "-val:visible"});
    const Seen seen = RunHeld(options);
    const std::string where = secret_case.options.back();

    EXPECT_EQ(seen.exit_code, 1) << where << ":\n" << seen.output;
    EXPECT_NE(seen.output.find(std::string(secret_case.message) + "\n"), std::string::npos)
        << where << ":\n"
        << seen.output;
    EXPECT_EQ(seen.output.find(kSecret), std::string::npos) << where << ":\n" << seen.output;
    EXPECT_EQ(seen.output.find("%Wrong parameter"), std::string::npos) << seen.output;
    EXPECT_EQ(seen.command_line.find(kSecret), std::string::npos) << where;
    EXPECT_NE(seen.command_line.find(where + std::string(1, '\0')), std::string::npos) << where;
    EXPECT_NE(seen.command_line.find("-val:visible"), std::string::npos) << where;
    EXPECT_FALSE(listener.received()) << where << ": something was sent";
  }
}

// Not secrets: the run goes on as before, the wrong-parameter line says what
// was meant.
TEST(BlankHabit, OtherValuesTypedAfterABlankGetAHint) {
  const Listener listener;  // never answers
  const std::string port = "-p:" + std::to_string(listener.port());
  const test_support::ProcessResult oid = test_support::RunVarpoke(
      {"-q", "-r:127.0.0.1", port, "-t:1", "-o", ".1.3.6.1.2.1.1.5.0", "-val:x"});
  EXPECT_EQ(oid.exit_code, 1) << oid.output;
  EXPECT_NE(oid.output.find("%Wrong parameter (will be ignored): .1.3.6.1.2.1.1.5.0 "
                            "(for -o write -o:.1.3.6.1.2.1.1.5.0)\n"),
            std::string::npos)
      << oid.output;

  const test_support::ProcessResult value = test_support::RunVarpoke(
      {"-q", "-r:127.0.0.1", port, "-t:1", "-o:.1.3.6.1.2.1.1.5.0", "-VAL", "x"});
  EXPECT_EQ(value.exit_code, 4) << value.output;  // sent, with the empty value; no answer
  EXPECT_NE(value.output.find("%Wrong parameter (will be ignored): x (for -VAL write -VAL:x)\n"),
            std::string::npos)
      << value.output;
}

}  // namespace
