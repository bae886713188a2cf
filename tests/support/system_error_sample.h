// Error codes of the system as the tests expect them, on each platform: a code
// with a text and the line ReportError prints for it (POSIX texts are fixed by
// the C library; Windows texts depend on the language and version, so there
// the sample takes the system's own text, which the platform tests check for
// its form), and the code of a port already taken.
#pragma once

#include <cerrno>
#include <string>

#include "platform/system_error.h"

namespace test_support {

struct SystemErrorSample {
  int code;
  std::string text;  // what follows "message: "
};

inline SystemErrorSample OutOfMemoryError() {
#ifdef _WIN32
  return {8, platform::SystemErrorText(8)};  // ERROR_NOT_ENOUGH_MEMORY
#else
  return {ENOMEM, "Cannot allocate memory"};
#endif
}

inline SystemErrorSample FileNotFoundError() {
#ifdef _WIN32
  return {2, platform::SystemErrorText(2)};  // ERROR_FILE_NOT_FOUND
#else
  return {ENOENT, "No such file or directory"};
#endif
}

// The code a socket reports when its port is taken.
inline int AddressInUseCode() {
#ifdef _WIN32
  return 10048;  // WSAEADDRINUSE
#else
  return EADDRINUSE;
#endif
}

}  // namespace test_support
