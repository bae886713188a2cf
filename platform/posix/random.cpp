#include "platform/random.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

namespace platform {
namespace {

// Reads from /dev/urandom; false when the device cannot be read.
bool ReadUrandom(uint8_t* out, size_t length) {
  const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  while (length > 0) {
    const ssize_t got = read(fd, out, length);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    out += got;
    length -= static_cast<size_t>(got);
  }
  close(fd);
  return length == 0;
}

// Last resort, when the kernel offers no randomness at all: ids must still
// differ between runs, so mix the clock and the process id.
void FillFromClock(uint8_t* out, size_t length) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t state = static_cast<uint64_t>(now.tv_nsec) ^
                   (static_cast<uint64_t>(now.tv_sec) << 20) ^
                   (static_cast<uint64_t>(getpid()) << 40);
  for (size_t i = 0; i < length; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    out[i] = static_cast<uint8_t>(state >> 56);
  }
}

}  // namespace

bool FillRandom(void* buffer, size_t length) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (length > 0) {
    const ssize_t got = getrandom(out, length, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    out += got;
    length -= static_cast<size_t>(got);
  }
  if (length > 0 && !ReadUrandom(out, length)) FillFromClock(out, length);
  return true;
}

}  // namespace platform
