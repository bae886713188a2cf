// Where an SNMPv3 exchange takes its user's keys from. The single run turns
// the user's passwords into keys while the discovery travels
// (user_key_source.h); many exchanges with one password may share keys
// derived once: the password turned into Ku once per protocol and password,
// localised per engine ID (RFC 3414 A.2), behind this same interface - a
// UsmUser per distinct protocols and passwords does just that, and
// UserKeySource over it serves each exchange.
#pragma once

#include "snmp/usm/usm_user.h"
#include "snmp/value/octet_str.h"

namespace snmp {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Work that needs no engine ID, offered while the discovery travels. Never
  // needed: keys_for does what is left undone.
  virtual void prepare() {}
  // The keys localised for `engine_id`, alive as long as the source; nullptr
  // when there are none.
  virtual const LocalizedKeys* keys_for(const OctetStr& engine_id) = 0;
};

// Keys localised already, for the one engine they were made for.
class GivenKeys : public KeySource {
 public:
  explicit GivenKeys(const LocalizedKeys& keys) : m_keys(keys) {}
  const LocalizedKeys* keys_for(const OctetStr& engine_id) override {
    return engine_id == m_keys.engine_id ? &m_keys : nullptr;
  }

 private:
  const LocalizedKeys& m_keys;
};

}  // namespace snmp
