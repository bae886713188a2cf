/*
 * Finds or derives the master key for a pair of protocol and password, and passes such keys on to
 * users. supply asks master_key for each password it needs; master_key narrows the search by
 * fingerprint, compares the candidates in full and hashes only on a miss. The index stores
 * positions in m_entries, so the two containers have to grow and be cleared together.
 */
#include "snmp/usm/master_key_cache.h"

namespace snmp {

// FNV-1a over the protocol code and the password: only to find the entry,
// which is then compared in full.
uint64_t MasterKeyCache::fingerprint(int auth_code, const OctetStr& password) {
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](uint8_t octet) {
    hash ^= octet;
    hash *= 1099511628211ull;
  };
  mix(static_cast<uint8_t>(auth_code));
  for (size_t index = 0; index < password.len(); ++index) mix(password.data()[index]);
  return hash;
}

const Bytes& MasterKeyCache::master_key(const AuthProtocol& auth, const OctetStr& password) {
  const uint64_t print = fingerprint(auth.code(), password);
  const auto candidates = m_index.equal_range(print);
  for (auto found = candidates.first; found != candidates.second; ++found) {
    const Entry& entry = *m_entries[found->second];
    if (entry.auth_code == auth.code() && entry.password == password) return entry.key;
  }
  auto entry = std::make_unique<Entry>(auth.code(), password);
  entry->key = auth.password_to_key(password.data(), password.len());
  ++m_derivations;
  // The size before the push is the position the new entry is about to take.
  m_index.emplace(print, m_entries.size());
  m_entries.push_back(std::move(entry));
  // Entries live behind unique_ptr, so growth of the vector does not move them; supply relies on
  // this when it holds auth_key across a second call.
  return m_entries.back()->key;
}

void MasterKeyCache::supply(UsmUser& user, const OctetStr& auth_password,
                            const OctetStr& privacy_password) {
  if (user.auth() == nullptr) return;
  const Bytes& auth_key = master_key(*user.auth(), auth_password);
  if (user.privacy() == nullptr) {
    user.adopt_master_keys(auth_key, Bytes());
    return;
  }
  // The privacy password is hashed with the authentication protocol's hash too, so equal passwords
  // share one entry.
  user.adopt_master_keys(auth_key, master_key(*user.auth(), privacy_password));
}

void MasterKeyCache::clear() {
  m_index.clear();
  m_entries.clear();
}

}  // namespace snmp
