#include "platform/system_error.h"

#include <windows.h>

#include <string>

namespace platform {

const char* SystemErrorText(int code) {
  // The caller prints the text at once; one run needs one text at a time.
  static std::string text;
  char* buffer = nullptr;
  // Insert sequences ("%1") stay as they stand: there is no argument list.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&buffer), 0,
      nullptr);
  if (length == 0 || buffer == nullptr) return nullptr;
  text.assign(buffer, length);
  LocalFree(buffer);
  // The system's texts end with their own line break; the caller ends the line.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text.c_str();
}

}  // namespace platform
