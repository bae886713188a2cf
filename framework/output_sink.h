// Where the tool's lines go: standard output, or, on a thread that asks for
// it, a text that collects them (a fleet keeps each target's lines apart and
// writes them later as one result).
#pragma once

#include <string>

namespace framework {

// While one lives, this thread's lines go into text() instead of standard
// output. One at a time per thread.
class OutputCapture {
 public:
  OutputCapture();
  ~OutputCapture();
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  std::string& text() { return m_text; }

 private:
  std::string m_text;
};

// printf to this thread's destination.
int Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
// fputs to this thread's destination.
void PrintText(const char* text);

}  // namespace framework
