/*
 * Turns a user's passwords into keys in two stages: the slow password hash (Ku), done once per
 * user, then a localisation for each engine ID, kept in m_localized. Either derive_master_keys or
 * adopt_master_keys supplies Ku; whichever runs first sets m_master_keys_derived, which makes the
 * other a no-op. keys_for starts the derivation itself when neither has run. Both passwords are
 * hashed with the auth protocol, so a user without one gets no keys.
 */
#include "snmp/usm/usm_user.h"

#include "snmp/usm/key_derivation.h"

namespace snmp {

LocalizedKeys::~LocalizedKeys() {
  wipe(auth_key);
  wipe(privacy_key);
}

UsmUser::UsmUser(const OctetStr& name, const AuthProtocol* auth, const PrivacyProtocol* privacy,
                 const OctetStr& auth_password, const OctetStr& privacy_password)
    : m_name(name),
      m_auth(auth),
      m_privacy(auth != nullptr ? privacy : nullptr),
      m_auth_password(auth_password),
      m_privacy_password(privacy_password) {}

UsmUser::~UsmUser() {
  m_auth_password.wipe();
  m_privacy_password.wipe();
  wipe(m_auth_ku);
  wipe(m_privacy_ku);
}

SecurityLevel UsmUser::max_security_level() const {
  if (m_auth == nullptr || m_auth_password.empty()) return kNoAuthNoPriv;
  if (m_privacy == nullptr || m_privacy_password.empty()) return kAuthNoPriv;
  return kAuthPriv;
}

bool UsmUser::hashes_two_passwords() const {
  return m_auth != nullptr && m_privacy != nullptr && !(m_privacy_password == m_auth_password);
}

void UsmUser::derive_master_keys() {
  if (m_master_keys_derived) return;
  m_master_keys_derived = true;
  if (m_auth == nullptr) return;
  auto derive_auth_key = [this] {
    m_auth_ku = m_auth->password_to_key(m_auth_password.data(), m_auth_password.len());
  };
  if (hashes_two_passwords()) {
    // The two tasks write different members, m_auth_ku and m_privacy_ku, so neither waits on the
    // other's result.
    derive_side_by_side(derive_auth_key, [this] {
      m_privacy_ku = m_auth->password_to_key(m_privacy_password.data(), m_privacy_password.len());
    });
    return;
  }
  derive_auth_key();
  if (m_privacy != nullptr) m_privacy_ku = m_auth_ku;
}

void UsmUser::adopt_master_keys(const Bytes& auth_ku, const Bytes& privacy_ku) {
  if (m_master_keys_derived) return;
  m_master_keys_derived = true;
  if (m_auth == nullptr) return;
  m_auth_ku = auth_ku;
  if (m_privacy != nullptr) m_privacy_ku = privacy_ku;
}

const LocalizedKeys& UsmUser::keys_for(const OctetStr& engine_id) {
  for (const auto& keys : m_localized) {
    if (keys->engine_id == engine_id) return *keys;
  }
  if (!m_master_keys_derived) derive_master_keys();
  auto keys = std::make_unique<LocalizedKeys>();
  keys->engine_id = engine_id;
  keys->auth = m_auth;
  if (m_auth != nullptr && !m_auth_ku.empty()) {
    keys->auth_key = m_auth->localize_key(m_auth_ku, engine_id.data(), engine_id.len());
  }
  // The constructor drops the privacy protocol when there is no auth protocol, so m_auth is not
  // null here.
  if (m_privacy != nullptr && !m_privacy_ku.empty()) {
    keys->privacy = m_privacy;
    Bytes localized = m_auth->localize_key(m_privacy_ku, engine_id.data(), engine_id.len());
    keys->privacy_key = m_privacy->make_key(*m_auth, localized, engine_id.data(), engine_id.len());
    // Only an intermediate: privacy_key holds what the cipher takes.
    wipe(localized);
  }
  // Entries are held by pointer, so references returned earlier stay good when the vector grows.
  m_localized.push_back(std::move(keys));
  return *m_localized.back();
}

}  // namespace snmp
