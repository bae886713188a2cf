// The two key extensions: by hashing and by localising again.
#include "snmp/usm/priv/key_extension.h"

#include <algorithm>

namespace snmp {
namespace {

// Longer than any block a hash can derive, so the key never moves in memory
// (and leaves no unwiped copy behind) while it grows.
constexpr size_t kLongestDerivedBlock = 64;

// Appends derive(K) to K until it holds `length` octets, then cuts it.
template <typename Derive>
Bytes extend_key(const Bytes& key, size_t length, Derive derive) {
  Bytes extended;
  extended.reserve(std::max(key.size(), length) + kLongestDerivedBlock);
  extended.assign(key.begin(), key.end());
  while (!extended.empty() && extended.size() < length) {
    Bytes block = derive(extended);
    extended.insert(extended.end(), block.begin(), block.end());
    wipe(block);
  }
  Bytes result = leading_octets(extended, length);
  wipe(extended);
  return result;
}

}  // namespace

Bytes extend_key_by_hashing(const AuthProtocol& auth, const Bytes& key, size_t length) {
  return extend_key(key, length, [&auth](const Bytes& current) {
    Bytes digest(auth.key_length());
    auth.hash(current.data(), current.size(), digest.data());
    return digest;
  });
}

Bytes extend_key_by_localizing(const AuthProtocol& auth, const Bytes& key, const uint8_t* engine_id,
                               size_t engine_id_length, size_t length) {
  return extend_key(key, length, [&](const Bytes& current) {
    Bytes ku = auth.password_to_key(current.data(), current.size());
    Bytes kul = auth.localize_key(ku, engine_id, engine_id_length);
    wipe(ku);
    return kul;
  });
}

}  // namespace snmp
