// Key material in memory: the byte buffer keys live in, and wiping it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/secure_memory.h"

namespace snmp {

using Bytes = std::vector<uint8_t>;

// Overwrites memory with zeros in a way the compiler may not drop.
inline void wipe_memory(void* data, size_t length) { platform::SecureZero(data, length); }

// Overwrites a key with zeros and empties it.
inline void wipe(Bytes& key) {
  wipe_memory(key.data(), key.size());
  key.clear();
}

// Wipes an object (a cipher or hash context, a key buffer) when it goes out of scope.
template <typename T>
class WipeOnExit {
 public:
  explicit WipeOnExit(T& secret) : m_secret(secret) {}
  ~WipeOnExit() { wipe_memory(&m_secret, sizeof(T)); }
  WipeOnExit(const WipeOnExit&) = delete;
  WipeOnExit& operator=(const WipeOnExit&) = delete;

 private:
  T& m_secret;
};

// The leading `length` octets of a key (all of it when shorter).
inline Bytes leading_octets(const Bytes& key, size_t length) {
  return Bytes(key.begin(), key.size() > length ? key.begin() + length : key.end());
}

}  // namespace snmp
