// One user of the user-based security model: protocols, passwords and the
// keys derived from them, localised per authoritative engine ID.
#pragma once

#include <memory>
#include <vector>

#include "snmp/usm/auth/auth_protocol.h"
#include "snmp/security_level.h"
#include "snmp/value/octet_str.h"
#include "snmp/usm/priv/privacy_protocol.h"

namespace snmp {

// A user's keys for one authoritative engine. Wiped when released.
struct LocalizedKeys {
  LocalizedKeys() = default;
  ~LocalizedKeys();
  LocalizedKeys(const LocalizedKeys&) = delete;
  LocalizedKeys& operator=(const LocalizedKeys&) = delete;

  OctetStr engine_id;
  const AuthProtocol* auth = nullptr;        // nullptr: no authentication
  const PrivacyProtocol* privacy = nullptr;  // nullptr: no privacy
  Bytes auth_key;                            // Kul
  Bytes privacy_key;  // what the cipher takes, extended by its rule where needed
};

class UsmUser {
 public:
  UsmUser(const OctetStr& name, const AuthProtocol* auth, const PrivacyProtocol* privacy,
          const OctetStr& auth_password, const OctetStr& privacy_password);
  ~UsmUser();
  UsmUser(const UsmUser&) = delete;
  UsmUser& operator=(const UsmUser&) = delete;

  const OctetStr& name() const { return m_name; }
  const AuthProtocol* auth() const { return m_auth; }
  const PrivacyProtocol* privacy() const { return m_privacy; }
  // The highest level the user's protocols and passwords allow (an empty
  // password gives no key).
  SecurityLevel max_security_level() const;

  // The keys for an engine, derived at first use and kept. The password is
  // turned into Ku once; when both passwords are the same, once for both.
  const LocalizedKeys& keys_for(const OctetStr& engine_id);

  // Turns the passwords into Ku now, unless done already (keys_for does it
  // at first use otherwise). Each takes milliseconds: a caller may run this
  // while it waits for the network.
  void derive_master_keys();
  // Takes Ku of the auth and the privacy password from one who derived them
  // already (a cache shared by many users with the same passwords) in place
  // of derive_master_keys; the keys are copied. Ignored once Ku is there.
  void adopt_master_keys(const Bytes& auth_ku, const Bytes& privacy_ku);
  // Whether that hashes two passwords (a privacy password unlike the auth one).
  bool hashes_two_passwords() const;

 private:
  OctetStr m_name;
  const AuthProtocol* m_auth;
  const PrivacyProtocol* m_privacy;
  OctetStr m_auth_password;
  OctetStr m_privacy_password;
  bool m_master_keys_derived = false;
  Bytes m_auth_ku;
  Bytes m_privacy_ku;
  std::vector<std::unique_ptr<LocalizedKeys>> m_localized;
};

}  // namespace snmp
