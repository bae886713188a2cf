/*
 * Sends text to standard output or appends it to the calling thread's capture. The thread-local
 * pointer, set and cleared by OutputCapture, decides which on each call.
 */
#include "framework/output_sink.h"

#include <cstdarg>
#include <cstdio>

namespace framework {
namespace {

thread_local std::string* t_capture = nullptr;

}  // namespace

OutputCapture::OutputCapture() { t_capture = &m_text; }

OutputCapture::~OutputCapture() { t_capture = nullptr; }

int Print(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int length;
  if (t_capture == nullptr) {
    length = vprintf(format, arguments);
  } else {
    va_list copy;
    va_copy(copy, arguments);
    // This pass only measures; it uses up the copy, leaving the original list for the writing
    // pass.
    length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
      const size_t old_size = t_capture->size();
      // One extra character for the terminating NUL, cut off again below.
      t_capture->resize(old_size + static_cast<size_t>(length) + 1);
      vsnprintf(&(*t_capture)[old_size], static_cast<size_t>(length) + 1, format, arguments);
      t_capture->resize(old_size + static_cast<size_t>(length));
    }
  }
  va_end(arguments);
  return length;
}

void PrintText(const char* text) {
  if (t_capture == nullptr) {
    fputs(text, stdout);
  } else {
    t_capture->append(text);
  }
}

}  // namespace framework
