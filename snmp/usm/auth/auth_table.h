// The authentication protocols this engine speaks, one file each.
// find_auth_protocol (auth_table.cpp) lists them: adding a protocol is one
// new file and one row there.
#pragma once

#include "snmp/usm/auth/auth_protocol.h"

namespace snmp {

const AuthProtocol& md5_auth_protocol();
const AuthProtocol& sha_auth_protocol();
const AuthProtocol& sha224_auth_protocol();
const AuthProtocol& sha256_auth_protocol();
const AuthProtocol& sha384_auth_protocol();
const AuthProtocol& sha512_auth_protocol();

}  // namespace snmp
