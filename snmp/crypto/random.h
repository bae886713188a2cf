// Random numbers from the system's cryptographic source, for request ids,
// msgIDs and salts. Each draw answers false when the source failed: the
// engine then sends nothing (there is no weaker fallback).
#pragma once

#include <cstddef>
#include <cstdint>

namespace snmp {

bool random_bytes(void* buffer, size_t length);
bool random_u64(uint64_t& value);
// A random positive 31-bit value, never 0 (request ids and msgIDs).
bool random_id(int32_t& id);

}  // namespace snmp
