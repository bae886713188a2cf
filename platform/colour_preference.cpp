/*
 * Reads the environment at each call to tell whether colour sequences are unwanted.
 */
#include <cstdlib>
#include <cstring>

#include "platform/system.h"

namespace platform {

bool ColoursRefused() {
  const char* no_color = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  // An empty NO_COLOR does not count, and TERM must be exactly "dumb".
  return (no_color != nullptr && *no_color != '\0') ||
         (term != nullptr && std::strcmp(term, "dumb") == 0);
}

}  // namespace platform
