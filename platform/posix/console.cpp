#include "platform/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/system.h"

namespace platform {
namespace {

const char* ControlSequence(TextColor color) {
  switch (color) {
    case TextColor::kHeading:
      return "\033[1;33m";  // bright yellow
    case TextColor::kBanner:
      return "\033[1;37m";  // bright white
    case TextColor::kNormal:
      break;
  }
  return "\033[0m";  // the terminal's own colours
}

}  // namespace

ConsoleHandle GetStandardOutput() {
  ConsoleHandle console;
  console.present = fcntl(STDOUT_FILENO, F_GETFD) != -1;
  console.terminal = console.present && isatty(STDOUT_FILENO) == 1 && !ColoursRefused();
  return console;
}

void SetTextColor(const ConsoleHandle& console, TextColor color) {
  if (!console.present || !console.terminal) return;
  fflush(stdout);
  fputs(ControlSequence(color), stdout);
  fflush(stdout);
}

void FlushStandardOutput(const ConsoleHandle& console) {
  (void)console;  // stdout is flushed whether or not it is a terminal
  fflush(stdout);
}

}  // namespace platform
