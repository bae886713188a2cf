// A user's keys for one request of the single run: the passwords are turned
// into keys while the discovery travels - one password on the driver's
// thread right after the send, two on a thread of their own while the
// driver waits - and localised for the engine when its ID is known.
#pragma once

#include <memory>

#include "snmp/session/key_source.h"
#include "snmp/usm/key_derivation.h"
#include "snmp/usm/usm_user.h"

namespace snmp {

class UserKeySource : public KeySource {
 public:
  explicit UserKeySource(UsmUser& user) : m_user(user) {}

  void prepare() override;
  const LocalizedKeys* keys_for(const OctetStr& engine_id) override;

 private:
  UsmUser& m_user;
  std::unique_ptr<KeysDerivedMeanwhile> m_meanwhile;  // joins when reset
};

}  // namespace snmp
