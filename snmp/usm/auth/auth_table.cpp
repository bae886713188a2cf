/*
 * Maps a numeric protocol code to its shared AuthProtocol object by a linear search, and answers
 * nullptr for a code that no row carries.
 */
#include "snmp/usm/auth/auth_table.h"

namespace snmp {

const AuthProtocol* find_auth_protocol(int code) {
  static const AuthProtocol* const kProtocols[] = {
      &md5_auth_protocol(),    &sha_auth_protocol(),    &sha224_auth_protocol(),
      &sha256_auth_protocol(), &sha384_auth_protocol(), &sha512_auth_protocol(),
  };
  for (const AuthProtocol* protocol : kProtocols) {
    if (protocol->code() == code) return protocol;
  }
  return nullptr;
}

}  // namespace snmp
