// Password keys shared by many users: the hash of a password into Ku (RFC
// 3414 A.2, a megabyte of hashing) done once per distinct authentication
// protocol and password, however many users and engines use them; each user
// then only localises Ku per engine ID, which costs one short hash.
//
// For one thread: a fleet run's event loop owns the cache and hands its keys
// to each target's user. Passwords and keys are wiped when the cache goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "snmp/crypto/secure_memory.h"
#include "snmp/usm/auth/auth_protocol.h"
#include "snmp/usm/usm_user.h"
#include "snmp/value/octet_str.h"

namespace snmp {

class MasterKeyCache {
 public:
  MasterKeyCache() = default;
  ~MasterKeyCache() { clear(); }
  MasterKeyCache(const MasterKeyCache&) = delete;
  MasterKeyCache& operator=(const MasterKeyCache&) = delete;

  // Ku of `password` under `auth`, hashed at the first call for this pair.
  // The reference holds until the cache is cleared.
  const Bytes& master_key(const AuthProtocol& auth, const OctetStr& password);

  // Gives `user` (whose protocols these passwords belong to) its Ku from the
  // cache, so that its keys_for localises without hashing the passwords.
  void supply(UsmUser& user, const OctetStr& auth_password, const OctetStr& privacy_password);

  // Passwords hashed so far (for the benchmark and the tests).
  size_t derivations() const { return m_derivations; }
  // Wipes and forgets every password and key.
  void clear();

 private:
  struct Entry {
    Entry(int auth_code, const OctetStr& password) : auth_code(auth_code), password(password) {}
    ~Entry() { wipe(key); }  // the OctetStr wipes the password itself
    int auth_code;
    OctetStr password;
    Bytes key;
  };

  static uint64_t fingerprint(int auth_code, const OctetStr& password);

  std::vector<std::unique_ptr<Entry>> m_entries;
  std::unordered_multimap<uint64_t, size_t> m_index;  // fingerprint -> place in m_entries
  size_t m_derivations = 0;
};

}  // namespace snmp
