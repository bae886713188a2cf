/*
 * Checks that a MasterKeyCache gives users the same keys they would derive from their own
 * passwords, while hashing each protocol and password pair once. A user filled through supply is
 * compared with one left to itself, both read through keys_for, and derivations() tells how many
 * hashes the cache ran. supply gets the passwords the user was built with and comes before the
 * first keys_for.
 */
#include "snmp/usm/master_key_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "snmp/usm/auth/auth_table.h"
#include "snmp/usm/priv/privacy_protocol.h"
#include "snmp/usm/usm_user.h"

namespace snmp {
namespace {

const PrivacyProtocol& Aes128() { return *find_privacy_protocol(kPrivAes128); }

struct KeysOf {
  Bytes auth;
  Bytes privacy;
};

// keys_for returns a reference, so the keys are copied out; the result for one engine then stays
// intact when the next is asked for.
KeysOf KeysFor(UsmUser& user, const char* engine_hex) {
  const LocalizedKeys& keys = user.keys_for(OctetStr::from_hex_string(engine_hex));
  return {keys.auth_key, keys.privacy_key};
}

constexpr const char* kEngines[] = {"80001f8880e9630000d61ff449", "8000000004766172706f6b65",
                                    "000000000000000000000002"};

// The cache must give every user exactly the keys the user would derive on
// its own, for every engine, while hashing each password once.
TEST(MasterKeyCache, GivesTheKeysAUserDerivesAloneHashingEachPasswordOnce) {
  MasterKeyCache cache;
  // Every round brings a new user with the same two passwords. Hashing per user would count 100
  // derivations over the 50 rounds; the cache must stay at 2.
  for (int round = 0; round < 50; ++round) {
    UsmUser shared("u" + std::to_string(round), &sha_auth_protocol(), &Aes128(), "auth-secret",
                   "priv-secret");
    cache.supply(shared, "auth-secret", "priv-secret");
    UsmUser alone("alone", &sha_auth_protocol(), &Aes128(), "auth-secret", "priv-secret");
    for (const char* engine : kEngines) {
      const KeysOf from_cache = KeysFor(shared, engine);
      const KeysOf derived = KeysFor(alone, engine);
      // Two empty keys would compare equal, so the equality below means something only once this
      // holds.
      ASSERT_FALSE(from_cache.auth.empty());
      ASSERT_EQ(from_cache.auth, derived.auth) << engine;
      ASSERT_EQ(from_cache.privacy, derived.privacy) << engine;
    }
  }
  EXPECT_EQ(cache.derivations(), 2u);
}

TEST(MasterKeyCache, KeysAProtocolAndPasswordPairApart) {
  MasterKeyCache cache;
  // These references are used again after further keys have been added, so the cache must not move
  // its entries when it grows. The address comparison below also shows that a repeated request
  // returns the stored entry, not a new one.
  const Bytes& sha = cache.master_key(sha_auth_protocol(), "the-password");
  const Bytes& md5 = cache.master_key(md5_auth_protocol(), "the-password");
  const Bytes& other = cache.master_key(sha_auth_protocol(), "another-password");
  EXPECT_EQ(cache.derivations(), 3u);
  EXPECT_EQ(sha.size(), 20u);
  EXPECT_EQ(md5.size(), 16u);
  EXPECT_NE(sha, other);
  EXPECT_EQ(&cache.master_key(sha_auth_protocol(), "the-password"), &sha);
  EXPECT_EQ(cache.derivations(), 3u);
}

// RFC 3414 A.3.2: "maplesyrup" under SHA.
TEST(MasterKeyCache, HashesThePasswordAsRfc3414Does) {
  MasterKeyCache cache;
  const Bytes& key = cache.master_key(sha_auth_protocol(), "maplesyrup");
  EXPECT_EQ(
      OctetStr(key.data(), key.size()).get_printable_hex(),
      OctetStr::from_hex_string("9fb5cc0381497b3793528939ff788d5d79145211").get_printable_hex());
}

// The privacy password is hashed with the hash of the authentication protocol, so equal passwords
// form the same pair and need one derivation, not two.
TEST(MasterKeyCache, OnePasswordForBothKeysIsHashedOnce) {
  MasterKeyCache cache;
  UsmUser user("same", &sha256_auth_protocol(), &Aes128(), "one-password", "one-password");
  cache.supply(user, "one-password", "one-password");
  UsmUser alone("alone", &sha256_auth_protocol(), &Aes128(), "one-password", "one-password");
  EXPECT_EQ(cache.derivations(), 1u);
  const KeysOf from_cache = KeysFor(user, kEngines[0]);
  const KeysOf derived = KeysFor(alone, kEngines[0]);
  EXPECT_EQ(from_cache.auth, derived.auth);
  EXPECT_EQ(from_cache.privacy, derived.privacy);
}

TEST(MasterKeyCache, AUserWithoutAuthenticationTakesNothing) {
  MasterKeyCache cache;
  UsmUser user("noauth", nullptr, nullptr, "", "");
  // With no authentication protocol there is no hash to run, so supply must return before asking
  // for a master key.
  cache.supply(user, "", "");
  EXPECT_EQ(cache.derivations(), 0u);
  EXPECT_TRUE(KeysFor(user, kEngines[0]).auth.empty());
}

TEST(MasterKeyCache, ClearForgetsEveryKey) {
  MasterKeyCache cache;
  cache.master_key(sha_auth_protocol(), "the-password");
  cache.clear();
  cache.master_key(sha_auth_protocol(), "the-password");
  // The same pair counts twice because clear dropped the first key. The counter itself survives
  // clear; otherwise it would read 1.
  EXPECT_EQ(cache.derivations(), 2u);
}

}  // namespace
}  // namespace snmp
