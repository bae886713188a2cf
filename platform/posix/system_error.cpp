#include "platform/system_error.h"

#include <cstring>

namespace platform {

const char* SystemErrorText(int code) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
  // Null for a code the C library has no description for.
  return strerrordesc_np(code);
#else
  // Elsewhere strerror answers every code; its fallback text for an unknown
  // one is still a text about the code, which is better than none.
  return strerror(code);
#endif
}

}  // namespace platform
