#include "platform/process.h"

#include <sys/resource.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <cstring>

namespace platform {

void ProtectProcessMemory() {
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
#if defined(__linux__)
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

// The process list reads the argument strings themselves (/proc/PID/cmdline).
void HideArgumentText(char* text, size_t length) { std::memset(text, 0, length); }

}  // namespace platform
