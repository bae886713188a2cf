// The single run's keys: whether the passwords were hashed while the
// discovery travelled or at first use, the keys are the user's own.
#include "snmp/session/user_key_source.h"

#include <gtest/gtest.h>

#include "support/v3_agent_side.h"

namespace {

struct Passwords {
  const char* auth;
  const char* privacy;
};

TEST(UserKeySource, GivesTheUsersKeysPreparedOrNot) {
  const OctetStr& engine_id = engine_test::agent_engine_id();
  for (const Passwords& p : {Passwords{"auth-password-1", "priv-password-2"},
                             Passwords{"same-password-1", "same-password-1"}}) {
    SCOPED_TRACE(p.privacy);
    for (bool prepared : {false, true}) {
      snmp::UsmUser user("tester", snmp::find_auth_protocol(snmp::kAuthSha),
                         snmp::find_privacy_protocol(snmp::kPrivAes128), p.auth, p.privacy);
      snmp::UsmUser reference("tester", snmp::find_auth_protocol(snmp::kAuthSha),
                              snmp::find_privacy_protocol(snmp::kPrivAes128), p.auth, p.privacy);
      snmp::UserKeySource source(user);
      if (prepared) source.prepare();  // two passwords: hashed on a thread meanwhile
      const snmp::LocalizedKeys* keys = source.keys_for(engine_id);
      ASSERT_NE(keys, nullptr);
      const snmp::LocalizedKeys& expected = reference.keys_for(engine_id);
      EXPECT_EQ(keys->auth_key, expected.auth_key);
      EXPECT_EQ(keys->privacy_key, expected.privacy_key);
      EXPECT_FALSE(keys->privacy_key.empty());
    }
  }
}

}  // namespace
