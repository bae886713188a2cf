// Runs a program as a child process and collects what it printed and how it
// ended. Standard output goes to a pipe, to a pseudo-terminal, or nowhere
// (closed), so tests can see the tool as a script and as a person would.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace test_support {

enum class StdoutMode {
  kPipe,      // redirected output, as in a script
  kTerminal,  // a pseudo-terminal in raw mode: bytes arrive as written
  kClosed,    // the process starts without standard output
};

struct ProcessOptions {
  StdoutMode stdout_mode = StdoutMode::kPipe;
  std::string argv0;         // empty: the program path
  int timeout_seconds = 60;  // the child is killed after this
  std::vector<std::pair<std::string, std::string>>
      environment;  // set (or, empty, unset) in the child
};

struct ProcessResult {
  int exit_code = -1;  // -1 when killed by a signal or not started
  int signal = 0;      // the signal that ended it, if any
  bool timed_out = false;
  std::string output;  // standard output
  std::string errors;  // standard error
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

// The built varpoke binary.
ProcessResult RunVarpoke(const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

}  // namespace test_support
