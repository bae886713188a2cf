// Extending a localised key that is shorter than a cipher needs. Both rules
// append a derived block until the key is long enough, then cut it; a key
// that is long enough already is only cut. An empty key stays empty.
#pragma once

#include <cstddef>
#include <cstdint>

#include "snmp/usm/auth/auth_protocol.h"

namespace snmp {

// AES-192 and AES-256: K = K || H(K), H the user's auth hash.
Bytes extend_key_by_hashing(const AuthProtocol& auth, const Bytes& key, size_t length);

// 3DES-EDE, and AES-192/256 by localising again: K = K || localize_key(
// password_to_key(K), engine ID), with the user's auth hash and the
// authoritative engine's ID.
Bytes extend_key_by_localizing(const AuthProtocol& auth, const Bytes& key, const uint8_t* engine_id,
                               size_t engine_id_length, size_t length);

}  // namespace snmp
