/*
 * Checks how USM stores users and turns their passwords into keys for one engine. Each test builds
 * its own USM, adds a user named "u" and reads the outcome back through find_user, so no state
 * passes between tests. The key tests go on to call keys_for with an engine ID. Computed keys and
 * compact expected strings both pass through get_printable_hex, so they compare in one format.
 */
#include "snmp/usm/usm.h"

#include <gtest/gtest.h>

#include "snmp/usm/auth/auth_protocol.h"
#include "snmp/usm/priv/privacy_protocol.h"
#include "snmp/status.h"
#include "snmp/message/v3mp.h"

namespace {

const OctetStr kVectorEngine = OctetStr::from_hex_string("000000000000000000000002");

std::string hex(const snmp::Bytes& bytes) {
  return OctetStr(bytes.data(), bytes.size()).get_printable_hex();
}
std::string spaced(const char* compact) {
  return OctetStr::from_hex_string(compact).get_printable_hex();
}

TEST(Usm, RefusesUnknownProtocolCodes) {
  USM usm;
  EXPECT_EQ(usm.add_usm_user("u", 8, snmp::kPrivNone, "password", ""),
            snmp::Status::kUnsupportedAuthProtocol);
  EXPECT_EQ(usm.add_usm_user("u", snmp::kAuthSha, 5, "password", "password"),
            snmp::Status::kUnsupportedPrivProtocol);
  // Neither refused call may leave a user behind, not even a partly filled one.
  EXPECT_EQ(usm.find_user("u"), nullptr);
}

struct LevelCase {
  int auth;
  int privacy;
  const char* auth_password;
  const char* privacy_password;
  int level;
};

class UsmUserLevel : public ::testing::TestWithParam<LevelCase> {};

// Authentication counts only with both a protocol and a password, and privacy counts only on top
// of authentication. SHA and DES with only "privpass" therefore give level 1, while "authpass"
// alone gives 2.
TEST_P(UsmUserLevel, FollowsProtocolsAndPasswords) {
  const LevelCase c = GetParam();
  USM usm;
  ASSERT_EQ(usm.add_usm_user("u", c.auth, c.privacy, c.auth_password, c.privacy_password),
            snmp::Status::kSuccess);
  ASSERT_NE(usm.find_user("u"), nullptr);
  EXPECT_EQ(usm.find_user("u")->max_security_level(), c.level);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsmUserLevel,
    ::testing::Values(LevelCase{snmp::kAuthNone, snmp::kPrivNone, "", "", 1},
                      LevelCase{snmp::kAuthNone, snmp::kPrivAes128, "", "privpass", 1},
                      LevelCase{snmp::kAuthMd5, snmp::kPrivNone, "authpass", "", 2},
                      LevelCase{snmp::kAuthSha, snmp::kPrivDes, "authpass", "", 2},
                      LevelCase{snmp::kAuthSha, snmp::kPrivDes, "", "privpass", 1},
                      LevelCase{snmp::kAuthSha, snmp::kPrivIdea, "authpass", "privpass", 3}));

TEST(Usm, LocalisesKeysPerEngineAndKeepsThem) {
  USM usm;
  ASSERT_EQ(usm.add_usm_user("u", snmp::kAuthSha, snmp::kPrivAes256, "maplesyrup", "maplesyrup"),
            snmp::Status::kSuccess);
  snmp::UsmUser* user = usm.find_user("u");
  ASSERT_NE(user, nullptr);
  const snmp::LocalizedKeys& keys = user->keys_for(kVectorEngine);
  EXPECT_EQ(hex(keys.auth_key), spaced("66601d078ded15c201cd9c0d751b652881f35eba"));
  // Both passwords are the same, so the 32-byte AES-256 key starts with the 20 bytes of the SHA
  // authentication key; the last 12 come from extending it.
  EXPECT_EQ(hex(keys.privacy_key),
            spaced("66601d078ded15c201cd9c0d751b652881f35eba505e07eb9af25568fa1f5dbe"));
  // Comparing addresses shows that a second call returns the stored keys and not a new copy.
  EXPECT_EQ(&user->keys_for(kVectorEngine), &keys);
  const snmp::LocalizedKeys& other =
      user->keys_for(OctetStr::from_hex_string("000000000000000000000003"));
  EXPECT_NE(&other, &keys);
  // Reads keys again after a second engine was added, so keys_for must leave earlier entries in
  // place.
  EXPECT_NE(other.auth_key, keys.auth_key);
}

TEST(Usm, DerivesThePrivacyKeyFromItsOwnPassword) {
  USM usm;
  ASSERT_EQ(usm.add_usm_user("u", snmp::kAuthMd5, snmp::kPriv3Des, "another-pw", "maplesyrup"),
            snmp::Status::kSuccess);
  const snmp::LocalizedKeys& keys = usm.find_user("u")->keys_for(kVectorEngine);
  EXPECT_EQ(hex(keys.privacy_key),
            spaced("527cd6c33166676ce127404e6260344379eff44a90650ee0a3a40abfac5acc12"));
  // These are the first 16 bytes of the privacy key, which the authentication key would match if
  // both came from "maplesyrup".
  EXPECT_NE(hex(keys.auth_key), spaced("527cd6c33166676ce127404e62603443"));
}

TEST(Usm, AddingAUserAgainReplacesIt) {
  USM usm;
  ASSERT_EQ(usm.add_usm_user("u", snmp::kAuthMd5, snmp::kPrivNone, "first-pw", ""),
            snmp::Status::kSuccess);
  ASSERT_EQ(usm.add_usm_user("u", snmp::kAuthSha, snmp::kPrivAes128, "maplesyrup", "second-pw"),
            snmp::Status::kSuccess);
  snmp::UsmUser* user = usm.find_user("u");
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->auth()->code(), snmp::kAuthSha);
  EXPECT_EQ(user->max_security_level(), 3);
  EXPECT_EQ(hex(user->keys_for(kVectorEngine).auth_key),
            spaced("66601d078ded15c201cd9c0d751b652881f35eba"));
}

}  // namespace
