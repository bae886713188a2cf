// Helpers shared by the auth and privacy protocols: wiping secrets, the
// state of a hash, and the auth protocol instances behind the look-up table.
#pragma once

#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>
#include <string.h>

#include <cstddef>
#include <cstdint>

#include "snmp/auth_protocol.h"

namespace snmp {

// Overwrites memory with zeros in a way the compiler may not drop.
inline void wipe_memory(void* data, size_t length) {
  if (length != 0) explicit_bzero(data, length);  // an empty vector's data() may be null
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

// Room for the state of any hash an auth protocol may be built on.
union HashState {
  md5_ctx md5;
  sha1_ctx sha1;
  sha256_ctx sha256;
  sha512_ctx sha512;
};

// The protocol instances, one per file; find_auth_protocol lists them.
const AuthProtocol& md5_auth_protocol();
const AuthProtocol& sha_auth_protocol();

}  // namespace snmp
