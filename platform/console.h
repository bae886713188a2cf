// The process's standard output as a console: whether it is there, whether it
// is a terminal, the three text colours, and the final flush.
#pragma once

namespace platform {

// What the tool needs to know about its standard output. A handle that is not
// present (the process has no standard output) makes no colour request at all.
struct ConsoleHandle {
  bool present = false;    // standard output is an open descriptor
  bool terminal = false;   // ... and a terminal, so colour sequences are shown
  void* native = nullptr;  // the system's handle for it, where the system has one
};

enum class TextColor { kNormal, kHeading, kBanner };

// Takes the standard-output handle once; cheap (two system calls).
ConsoleHandle GetStandardOutput();

// Switches the colour of the text that follows. On a terminal this writes a
// control sequence, flushed together with all text printed before it so that
// text and colour keep in step; on redirected output it does nothing.
void SetTextColor(const ConsoleHandle& console, TextColor color);

// Pushes everything printed so far to the descriptor.
void FlushStandardOutput(const ConsoleHandle& console);

}  // namespace platform
