// USM: the user-based security model (RFC 3414) - the users of this process
// and their keys, localised per authoritative engine ID.
#pragma once

#include "snmp/octet_str.h"

class USM {
 public:
  // Adds (or replaces) a user. auth: 1 none, 2 MD5, 3 SHA; priv: 1 none, 2 DES,
  // 3 3DES, 4 AES-128, 9 IDEA, 20 AES-192, 21 AES-256. Returns
  // snmp_status::kSuccess, or kUnsupportedAuthProtocol/kUnsupportedPrivProtocol.
  // Keys are derived lazily, once per engine ID the user is used with.
  int add_usm_user(const OctetStr& security_name, int auth_protocol, int priv_protocol,
                   const OctetStr& auth_password, const OctetStr& priv_password);

  // The rest of the interface (key look-up, processing of security parameters)
  // is the engine's own; see v3mp.h.
};
