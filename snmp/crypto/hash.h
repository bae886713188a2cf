// Thin wrappers over the crypto library's hashes: one hash or HMAC
// computation whose state is wiped when it ends.
#pragma once

#include <nettle/hmac.h>
#include <nettle/md5.h>
#include <nettle/nettle-meta.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <cstddef>
#include <cstdint>

#include "snmp/crypto/secure_memory.h"

namespace snmp {

// Room for the state of any hash an auth protocol may be built on.
union HashState {
  md5_ctx md5;
  sha1_ctx sha1;
  sha256_ctx sha256;
  sha512_ctx sha512;
};

// One hash computation; the state is wiped when it ends.
class HashRun {
 public:
  explicit HashRun(const nettle_hash& algorithm) : m_algorithm(algorithm) {
    m_algorithm.init(&m_state);
  }
  ~HashRun() { wipe_memory(&m_state, sizeof m_state); }
  HashRun(const HashRun&) = delete;
  HashRun& operator=(const HashRun&) = delete;

  void update(const uint8_t* data, size_t length) { m_algorithm.update(&m_state, length, data); }
  Bytes finish() {
    Bytes digest(m_algorithm.digest_size);
    m_algorithm.digest(&m_state, digest.size(), digest.data());
    return digest;
  }

 private:
  const nettle_hash& m_algorithm;
  HashState m_state;
};

// One HMAC computation; the keyed states are wiped when it ends.
class HmacRun {
 public:
  HmacRun(const nettle_hash& algorithm, const Bytes& key) : m_algorithm(algorithm) {
    hmac_set_key(&m_outer, &m_inner, &m_state, &m_algorithm, key.size(), key.data());
  }
  ~HmacRun() {
    wipe_memory(&m_outer, sizeof m_outer);
    wipe_memory(&m_inner, sizeof m_inner);
    wipe_memory(&m_state, sizeof m_state);
  }
  HmacRun(const HmacRun&) = delete;
  HmacRun& operator=(const HmacRun&) = delete;

  void update(const uint8_t* data, size_t length) {
    hmac_update(&m_state, &m_algorithm, length, data);
  }
  // The first `length` octets of the HMAC (at most the digest size).
  void finish(uint8_t* out, size_t length) {
    hmac_digest(&m_outer, &m_inner, &m_state, &m_algorithm, length, out);
  }

 private:
  const nettle_hash& m_algorithm;
  HashState m_outer;
  HashState m_inner;
  HashState m_state;
};

}  // namespace snmp
