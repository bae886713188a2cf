/*
 * Maps a numeric privacy code to its shared PrivacyProtocol object by a linear search. kPrivNone
 * has no row and yields nullptr, just like an unknown code, so callers test for it first.
 */
#include "snmp/usm/priv/privacy_table.h"

namespace snmp {

const PrivacyProtocol* find_privacy_protocol(int code) {
  static const PrivacyProtocol* const kProtocols[] = {
      &des_privacy_protocol(),           &triple_des_privacy_protocol(),
      &aes128_privacy_protocol(),        &aes192_privacy_protocol(),
      &aes256_privacy_protocol(),        &idea_privacy_protocol(),
      &aes192c_privacy_protocol(), &aes256c_privacy_protocol(),
  };
  for (const PrivacyProtocol* protocol : kProtocols) {
    if (protocol->code() == code) return protocol;
  }
  return nullptr;
}

}  // namespace snmp
