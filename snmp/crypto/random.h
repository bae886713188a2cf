// Random numbers from the system's cryptographic source, for request ids,
// msgIDs and salts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace snmp {

// Fills the buffer.
void random_bytes(void* buffer, size_t length);
uint32_t random_u32();
uint64_t random_u64();
// A random positive 31-bit value, never 0 (request ids and msgIDs).
int32_t random_id();

}  // namespace snmp
