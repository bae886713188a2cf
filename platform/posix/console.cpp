#include "platform/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The user's wish for no colours: NO_COLOR set to anything (no-color.org),
// or a terminal that knows no control sequences.
bool ColoursRefused() {
  const char* no_color = getenv("NO_COLOR");
  const char* term = getenv("TERM");
  return (no_color != nullptr && *no_color != '\0') ||
         (term != nullptr && strcmp(term, "dumb") == 0);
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
