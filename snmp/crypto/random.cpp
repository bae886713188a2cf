#include "snmp/crypto/random.h"

#include "platform/random.h"

namespace snmp {

void random_bytes(void* buffer, size_t length) { platform::FillRandom(buffer, length); }

uint32_t random_u32() {
  uint32_t value = 0;
  random_bytes(&value, sizeof value);
  return value;
}

uint64_t random_u64() {
  uint64_t value = 0;
  random_bytes(&value, sizeof value);
  return value;
}

int32_t random_id() {
  int32_t id = 0;
  while (id == 0) id = static_cast<int32_t>(random_u32() & 0x7FFFFFFFu);
  return id;
}

}  // namespace snmp
