#include "platform/console.h"

#include <windows.h>

#include <cstdio>

#include "platform/system.h"

namespace platform {
namespace {

// Console character attributes: the text colour in the low four bits, a
// black background above them.
WORD AttributeWord(TextColor color) {
  switch (color) {
    case TextColor::kHeading:
      return FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY;  // 0x0E bright yellow
    case TextColor::kBanner:
      return FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE | FOREGROUND_INTENSITY;  // 0x0F
    case TextColor::kNormal:
      break;
  }
  return FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;  // 0x07 grey
}

}  // namespace

ConsoleHandle GetStandardOutput() {
  ConsoleHandle console;
  HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  console.native = handle;
  console.present = handle != nullptr && handle != INVALID_HANDLE_VALUE;
  // On redirected output the attribute request fails without effect, so
  // whether the handle is a console needs no asking.
  console.terminal = console.present && !ColoursRefused();
  return console;
}

void SetTextColor(const ConsoleHandle& console, TextColor color) {
  if (!console.present || !console.terminal) return;
  fflush(stdout);  // the text printed so far keeps its colour
  SetConsoleTextAttribute(static_cast<HANDLE>(console.native), AttributeWord(color));
}

void FlushStandardOutput(const ConsoleHandle& console) {
  fflush(stdout);
  // Fails on a console handle, without effect on the run.
  if (console.present) FlushFileBuffers(static_cast<HANDLE>(console.native));
}

}  // namespace platform
