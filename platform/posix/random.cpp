#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstdint>

#include "platform/system.h"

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

}  // namespace

// The kernel's source: getrandom, else /dev/urandom where it is missing.
bool SystemFillRandom(void* buffer, size_t length) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (length > 0) {
    const ssize_t got = getrandom(out, length, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    out += got;
    length -= static_cast<size_t>(got);
  }
  return length == 0 || ReadUrandom(out, length);
}

}  // namespace platform
