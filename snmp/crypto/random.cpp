/*
 * Draws random values from the platform's source and passes its failures on.
 */
#include "snmp/crypto/random.h"

#include "platform/random.h"

namespace snmp {

bool random_bytes(void* buffer, size_t length) { return platform::FillRandom(buffer, length); }

bool random_u64(uint64_t& value) { return random_bytes(&value, sizeof value); }

bool random_id(int32_t& id) {
  uint32_t bits = 0;
  // Clearing the top bit can leave zero, which is drawn again.
  do {
    if (!random_bytes(&bits, sizeof bits)) return false;
    bits &= 0x7FFFFFFFu;
  } while (bits == 0);
  id = static_cast<int32_t>(bits);
  return true;
}

}  // namespace snmp
