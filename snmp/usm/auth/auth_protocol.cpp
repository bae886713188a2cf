// What every auth protocol shares: password to key, key localisation, and
// the HMAC of a message cut to the protocol's MAC length (96 bits for MD5 and
// SHA-1, 128 to 384 for the SHA-2 family).
#include "snmp/usm/auth/auth_protocol.h"

#include <nettle/memops.h>

#include <algorithm>
#include <cstring>

#include "snmp/crypto/hash.h"
#include "snmp/crypto/secure_memory.h"

namespace snmp {
namespace {

constexpr size_t kPasswordExpansionLength = 1048576;
// The expansion is fed to the hash in chunks of about this size.
constexpr size_t kExpansionChunkLength = 4096;

}  // namespace

void AuthProtocol::hash(const uint8_t* data, size_t length, uint8_t* out) const {
  HashRun run(algorithm());
  run.update(data, length);
  Bytes digest = run.finish();
  std::memcpy(out, digest.data(), digest.size());
  wipe(digest);
}

Bytes AuthProtocol::password_to_key(const uint8_t* password, size_t length) const {
  if (length == 0) return {};
  // Whole copies of the password: the expansion is this pattern over and
  // over, its last copy cut short.
  const size_t copies = std::max<size_t>(1, kExpansionChunkLength / length);
  Bytes pattern(copies * length);
  for (size_t copy = 0; copy < copies; ++copy) {
    std::memcpy(pattern.data() + copy * length, password, length);
  }
  HashRun run(algorithm());
  for (size_t hashed = 0; hashed < kPasswordExpansionLength;) {
    const size_t chunk = std::min(pattern.size(), kPasswordExpansionLength - hashed);
    run.update(pattern.data(), chunk);
    hashed += chunk;
  }
  wipe(pattern);
  return run.finish();
}

Bytes AuthProtocol::localize_key(const Bytes& ku, const uint8_t* engine_id,
                                 size_t engine_id_length) const {
  if (ku.empty()) return {};
  HashRun run(algorithm());
  run.update(ku.data(), ku.size());
  run.update(engine_id, engine_id_length);
  run.update(ku.data(), ku.size());
  return run.finish();
}

bool AuthProtocol::mac_fits(size_t length, size_t auth_offset) const {
  return auth_offset <= length && length - auth_offset >= mac_length();
}

void AuthProtocol::message_mac(const Bytes& key, const uint8_t* message, size_t length,
                               size_t auth_offset, uint8_t* mac) const {
  static const uint8_t kZeroField[kMaxAuthParamsLength] = {};
  const size_t field = mac_length();
  const size_t after_field = auth_offset + field;
  HmacRun run(algorithm(), key);
  run.update(message, auth_offset);
  run.update(kZeroField, field);
  run.update(message + after_field, length - after_field);
  run.finish(mac, field);
}

void AuthProtocol::sign(const Bytes& key, uint8_t* message, size_t length,
                        size_t auth_offset) const {
  if (!mac_fits(length, auth_offset)) return;
  message_mac(key, message, length, auth_offset, message + auth_offset);
}

bool AuthProtocol::verify(const Bytes& key, const uint8_t* message, size_t length,
                          size_t auth_offset) const {
  if (key.size() != key_length() || !mac_fits(length, auth_offset)) return false;
  uint8_t expected[kMaxAuthParamsLength];
  message_mac(key, message, length, auth_offset, expected);
  const bool equal = memeql_sec(expected, message + auth_offset, mac_length()) != 0;
  wipe_memory(expected, sizeof expected);
  return equal;
}

}  // namespace snmp
