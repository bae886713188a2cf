#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <cstdint>

#include "platform/system.h"

namespace platform {

// The system's preferred generator (BCRYPT_USE_SYSTEM_PREFERRED_RNG): no
// algorithm handle to open.
bool SystemFillRandom(void* buffer, size_t length) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (length > 0) {
    const ULONG chunk = length > 0x10000000u ? 0x10000000u : static_cast<ULONG>(length);
    if (BCryptGenRandom(nullptr, out, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) return false;
    out += chunk;
    length -= chunk;
  }
  return true;
}

}  // namespace platform
