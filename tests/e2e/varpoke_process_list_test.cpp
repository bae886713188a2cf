// What others see of a running varpoke: its command line in the process
// list (/proc/PID/cmdline, ps) holds no password and no community, while
// the rest of it stays readable.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "agents/agent_process.h"

// Starts the tool with three secrets among its arguments, reads its command line from /proc while
// it waits for an answer, and checks that the secrets are gone but the option names and harmless
// values remain. The unanswered port and the five-second time-out keep the process alive for the
// read, which must come before the kill.
extern char** environ;

namespace {

// The arguments are separated by NUL bytes, which std::string keeps, so find searches past them. A
// process that has already gone yields an empty string.
std::string CommandLineOf(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ProcessList, ShowsNoSecretOfARunningSet) {
  if (std::getenv("VARPOKE_UNDER_VALGRIND") != nullptr) {
    GTEST_SKIP() << "under memcheck the process list shows memcheck's own command line";
  }
  const std::string port = std::to_string(test_agents::free_udp_port());  // nothing answers
  std::vector<std::string> arguments = {VARPOKE_BINARY,
                                        "-r:127.0.0.1",
                                        "-p:" + port,
                                        "-t:5",
                                        "-v:3",
                                        "-sn:lister",
                                        "-ap:SHA",
                                        "-aw:Auth-Secret-1",
                                        "-pp:AES128",
                                        "/PW:Priv-Secret-2",
                                        "-c:Community-Secret-3",
                                        "-o:1.3.6.1.2.1.1.5.0",
                                        "-val:visible value"};
  std::vector<char*> argv;
  // These pointers refer into the strings of arguments, which must stay unchanged until the spawn.
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, VARPOKE_BINARY, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  // varpoke waits for the time-out; long before it ends, the list is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string listed = CommandLineOf(pid);
  kill(pid, SIGTERM);
  int status = 0;
  // Reaps the child before the first check on the listing, so a failed assertion leaves no process
  // behind.
  waitpid(pid, &status, 0);

  // An empty listing would pass every check for an absent secret.
  ASSERT_FALSE(listed.empty());
  for (const char* secret : {"Auth-Secret-1", "Priv-Secret-2", "Community-Secret-3"}) {
    EXPECT_EQ(listed.find(secret), std::string::npos) << secret;
  }
  // "/PW:" covers the slash and upper-case spelling of an option.
  for (const char* kept : {"-aw:", "/PW:", "-c:", "-sn:lister", "-val:visible value"}) {
    EXPECT_NE(listed.find(kept), std::string::npos) << kept;
  }
}

}  // namespace
