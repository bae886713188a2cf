/*
 * Keeps the list of SNMPv3 users, looked up by a linear search on the security name. Adding a user
 * resolves its protocol codes through the two protocol tables, and replaces an existing user of
 * the same name, so a name occurs once at most.
 */
#include "snmp/usm/usm.h"

#include "snmp/status.h"

snmp::Status USM::add_usm_user(const OctetStr& security_name, int auth_protocol, int priv_protocol,
                               const OctetStr& auth_password, const OctetStr& priv_password) {
  const snmp::AuthProtocol* auth = nullptr;
  if (auth_protocol != snmp::kAuthNone) {
    auth = snmp::find_auth_protocol(auth_protocol);
    // Both codes are resolved before m_users is touched, so an unsupported protocol leaves an
    // existing user of that name as it was.
    if (auth == nullptr) return snmp::Status::kUnsupportedAuthProtocol;
  }
  const snmp::PrivacyProtocol* privacy = nullptr;
  if (priv_protocol != snmp::kPrivNone) {
    privacy = snmp::find_privacy_protocol(priv_protocol);
    if (privacy == nullptr) return snmp::Status::kUnsupportedPrivProtocol;
  }
  auto user =
      std::make_unique<snmp::UsmUser>(security_name, auth, privacy, auth_password, priv_password);
  for (auto& existing : m_users) {
    if (existing->name() == security_name) {
      // Replaces the whole user object, so a pointer got earlier from find_user must not be used
      // after this.
      existing = std::move(user);
      return snmp::Status::kSuccess;
    }
  }
  m_users.push_back(std::move(user));
  return snmp::Status::kSuccess;
}

snmp::Status USM::delete_usm_user(const OctetStr& security_name) {
  for (auto user = m_users.begin(); user != m_users.end(); ++user) {
    if ((*user)->name() == security_name) {
      m_users.erase(user);
      return snmp::Status::kSuccess;
    }
  }
  return snmp::Status::kUnknownUser;
}

// The list keeps ownership; the pointer is good until that user is replaced or deleted.
snmp::UsmUser* USM::find_user(const OctetStr& security_name) {
  for (auto& user : m_users) {
    if (user->name() == security_name) return user.get();
  }
  return nullptr;
}
