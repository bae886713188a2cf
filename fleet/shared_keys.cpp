/*
 * Hands out one key source per distinct user and, inside it, keeps one UsmUser per engine ID.
 * source_for resolves the protocol codes, builds an identity from codes, name and passwords, and
 * looks it up in m_users. The UserKeys found or created there answers keys_for from its own map,
 * turning to the shared master key cache only when an engine ID is new. The key sources stay owned
 * by SharedKeys, so callers must not use them after it is gone.
 */
#include "fleet/shared_keys.h"

#include "framework/wipe_text.h"

namespace fleet {

// One user's keys: a UsmUser per engine ID, each given its Ku from the cache.
class SharedKeys::UserKeys : public snmp::KeySource {
 public:
  UserKeys(snmp::MasterKeyCache& cache, const OctetStr& name, const snmp::AuthProtocol* auth,
           const snmp::PrivacyProtocol* privacy, const OctetStr& auth_password,
           const OctetStr& priv_password)
      : m_cache(cache),
        m_name(name),
        m_auth(auth),
        m_privacy(privacy),
        m_auth_password(auth_password),
        m_priv_password(priv_password) {}

  const snmp::LocalizedKeys* keys_for(const OctetStr& engine_id) override {
    const std::string key(reinterpret_cast<const char*>(engine_id.data()), engine_id.len());
    auto found = m_engines.find(key);
    if (found == m_engines.end()) {
      auto user = std::make_unique<snmp::UsmUser>(m_name, m_auth, m_privacy, m_auth_password,
                                                  m_priv_password);
      // Done before the keys_for call below, so that the new user already has its Ku when keys are
      // localised.
      m_cache.supply(*user, m_auth_password, m_priv_password);
      found = m_engines.emplace(key, std::move(user)).first;
    }
    return &found->second->keys_for(engine_id);
  }

 private:
  // Refers to the cache in SharedKeys, which is declared before m_users and so outlives every
  // UserKeys.
  snmp::MasterKeyCache& m_cache;
  OctetStr m_name;
  const snmp::AuthProtocol* m_auth;
  const snmp::PrivacyProtocol* m_privacy;
  OctetStr m_auth_password;
  OctetStr m_priv_password;
  std::unordered_map<std::string, std::unique_ptr<snmp::UsmUser>> m_engines;
};

SharedKeys::SharedKeys() = default;

// The identities hold passwords: wiped with the rest.
SharedKeys::~SharedKeys() {
  for (auto& user : m_users) WipeText(const_cast<std::string&>(user.first));
}

snmp::KeySource* SharedKeys::source_for(const OctetStr& name, int auth_code, int priv_code,
                                        const OctetStr& auth_password,
                                        const OctetStr& priv_password) {
  // Null here means that no authentication was asked for; an unknown code returns a null source
  // instead, before anything is stored.
  const snmp::AuthProtocol* auth = nullptr;
  if (auth_code != snmp::kAuthNone) {
    auth = snmp::find_auth_protocol(auth_code);
    if (auth == nullptr) return nullptr;
  }
  const snmp::PrivacyProtocol* privacy = nullptr;
  if (priv_code != snmp::kPrivNone) {
    privacy = snmp::find_privacy_protocol(priv_code);
    if (privacy == nullptr) return nullptr;
  }
  // Lengths first, so that no two users run together into one identity.
  std::string identity = std::to_string(auth_code) + "/" + std::to_string(priv_code);
  // Name "ab" with password "c" gives /2:ab/1:c, while "a" with "bc" gives /1:a/2:bc.
  for (const OctetStr* part : {&name, &auth_password, &priv_password}) {
    identity += "/" + std::to_string(part->len()) + ":";
    identity.append(reinterpret_cast<const char*>(part->data()), part->len());
  }
  auto found = m_users.find(identity);
  if (found == m_users.end()) {
    found = m_users
                .emplace(identity, std::make_unique<UserKeys>(m_cache, name, auth, privacy,
                                                              auth_password, priv_password))
                .first;
  }
  // The map holds its own copy of the identity, so wiping this one leaves the stored key intact.
  WipeText(identity);
  return found->second.get();
}

}  // namespace fleet
