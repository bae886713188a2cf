/*
 * Derives a user's master keys ahead of time when asked, and joins any derivation still running
 * before it localises them.
 */
#include "snmp/session/user_key_source.h"

namespace snmp {

void UserKeySource::prepare() {
  if (m_meanwhile != nullptr) return;
  if (m_user.hashes_two_passwords()) {
    m_meanwhile = std::make_unique<KeysDerivedMeanwhile>(&m_user);
  } else {
    m_user.derive_master_keys();
  }
}

const LocalizedKeys* UserKeySource::keys_for(const OctetStr& engine_id) {
  m_meanwhile.reset();
  return &m_user.keys_for(engine_id);
}

}  // namespace snmp
