// Writing integers most significant octet first, as salts and IVs take them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace snmp {

// Writes the low `octets` octets of value, most significant first.
inline void put_big_endian(uint64_t value, size_t octets, uint8_t* out) {
  for (size_t index = 0; index < octets; ++index) {
    out[index] = static_cast<uint8_t>(value >> (8 * (octets - 1 - index)));
  }
}

}  // namespace snmp
