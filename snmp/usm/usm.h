// USM: the user-based security model (RFC 3414) - the users of this process
// and their keys, localised per authoritative engine ID.
#pragma once

#include <memory>
#include <vector>

#include "snmp/status.h"
#include "snmp/value/octet_str.h"
#include "snmp/usm/usm_user.h"

class USM {
 public:
  USM() = default;
  USM(const USM&) = delete;
  USM& operator=(const USM&) = delete;

  // Adds (or replaces) a user. auth: 1 none, 2 MD5, 3 SHA, 4 SHA-224,
  // 5 SHA-256, 6 SHA-384, 7 SHA-512; priv: 1 none, 2 DES, 3 3DES, 4 AES-128,
  // 9 IDEA, 20 AES-192, 21 AES-256, 23 AES-192-C, 24 AES-256-C (the codes of
  // auth_protocol.h and privacy_protocol.h). Returns kSuccess, or
  // kUnsupportedAuthProtocol/kUnsupportedPrivProtocol.
  // Keys are derived lazily, once per engine ID the user is used with.
  // Without authentication the privacy protocol is not used.
  snmp::Status add_usm_user(const OctetStr& security_name, int auth_protocol, int priv_protocol,
                            const OctetStr& auth_password, const OctetStr& priv_password);

  // The user of that security name, or nullptr. Users are released (and their
  // key material wiped) with the USM.
  snmp::UsmUser* find_user(const OctetStr& security_name);

  // Releases the user of that security name, wiping its passwords and keys.
  // kSuccess, or kUnknownUser when there is none.
  snmp::Status delete_usm_user(const OctetStr& security_name);

 private:
  std::vector<std::unique_ptr<snmp::UsmUser>> m_users;
};
