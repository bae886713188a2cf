// The privacy protocols this engine speaks, one file each.
// find_privacy_protocol (privacy_table.cpp) lists them: adding a protocol is
// one new file and one row there.
#pragma once

#include "snmp/usm/priv/privacy_protocol.h"

namespace snmp {

const PrivacyProtocol& des_privacy_protocol();
const PrivacyProtocol& triple_des_privacy_protocol();
const PrivacyProtocol& aes128_privacy_protocol();
const PrivacyProtocol& aes192_privacy_protocol();
const PrivacyProtocol& aes256_privacy_protocol();
const PrivacyProtocol& idea_privacy_protocol();
const PrivacyProtocol& aes192c_privacy_protocol();
const PrivacyProtocol& aes256c_privacy_protocol();

}  // namespace snmp
