// The keys of every SNMPv3 user of a fleet run, shared: a password is turned
// into Ku once per authentication protocol and password (the master key
// cache), and localised once per user and engine ID. Lookups are by map, so
// that 50,000 engines cost no more per target than one.
//
// For one thread: the event loop's.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "snmp/session/key_source.h"
#include "snmp/usm/master_key_cache.h"

namespace fleet {

class SharedKeys {
 public:
  // The key source of a user (name, protocols, passwords): the same one for
  // every target with the same user. Null when a protocol is unknown.
  SharedKeys();
  ~SharedKeys();
  SharedKeys(const SharedKeys&) = delete;
  SharedKeys& operator=(const SharedKeys&) = delete;

  snmp::KeySource* source_for(const OctetStr& name, int auth_code, int priv_code,
                              const OctetStr& auth_password, const OctetStr& priv_password);

  size_t derivations() const { return m_cache.derivations(); }

 private:
  class UserKeys;

  snmp::MasterKeyCache m_cache;
  std::map<std::string, std::unique_ptr<UserKeys>> m_users;  // the user's identity -> keys
};

}  // namespace fleet
