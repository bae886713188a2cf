// Privacy protocols: key extension, known ciphertexts (computed with an
// independent DES/3DES/AES implementation; the IDEA one is the published
// vector of the IDEA scheme), round trips and rejection of malformed input.
#include "snmp/usm/priv/privacy_protocol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "snmp/value/octet_str.h"

namespace {

using snmp::Bytes;
using snmp::PrivacyContext;
using snmp::PrivacyProtocol;

Bytes hex(const char* text) { return OctetStr::from_hex_string(text).bytes(); }

Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

const Bytes kEngineId = hex("000000000000000000000002");
// The maplesyrup localised keys.
const Bytes kMd5Kul = hex("526f5eed9fcce26f8964c2930787d82b");
// 20 octets, against 16 for the MD5 key: both are too short for the ciphers that need 24 or 32,
// which is what makes the extension cases possible.
const Bytes kShaKul = hex("6695febc9288e36282235fc7151f128497b38f3f");
// SHA-2 ones (tests/snmp/usm/auth/key_and_mac_vectors.txt).
const char kSha256KulHex[] = "8982e0e549e866db361a6b625d84cccc11162d453ee8ce3a6445c2d6776f0f8b";

// The lengths follow the hash: 16, 20, 28, 32, 48 and 64 octets. Any code without its own case
// gets the SHA-512 key.
Bytes localized_key_of(int auth) {
  switch (auth) {
    case snmp::kAuthMd5:
      return kMd5Kul;
    case snmp::kAuthSha:
      return kShaKul;
    case snmp::kAuthSha224:
      return hex("0bd8827c6e29f8065e08e09237f177e410f69b90e1782be682075674");
    case snmp::kAuthSha256:
      return hex(kSha256KulHex);
    case snmp::kAuthSha384:
      return hex(
          "3b298f16164a11184279d5432bf169e2d2a48307de02b3d3f7e2b4f36eb6f0455a53689a3937eea0"
          "7319a633d2ccba78");
    default:
      return hex(
          "22a5a36cedfcc085807a128d7bc6c2382167ad6c0dbc5fdff856740f3d84c099ad1ea87a8db09671"
          "4d9788bd544047c9021e4229ce27e4c0a69250adfcffbb0b");
  }
}

// The loops below run over this list, so a new cipher is covered by the round trip, IV and
// rejection tests once its code is added here.
const int kAllPrivacyCodes[] = {snmp::kPrivDes,          snmp::kPriv3Des,        snmp::kPrivAes128,
                                snmp::kPrivAes192,       snmp::kPrivAes256,      snmp::kPrivIdea,
                                snmp::kPrivAes192C, snmp::kPrivAes256C};

const PrivacyProtocol& privacy(int code) {
  const PrivacyProtocol* found = snmp::find_privacy_protocol(code);
  EXPECT_NE(found, nullptr) << "privacy code " << code;
  return *found;
}

// True for the ciphers that pad to whole 8-octet blocks. The others, IDEA included, keep the
// ciphertext as long as the plaintext.
bool is_cbc(int code) { return code == snmp::kPrivDes || code == snmp::kPriv3Des; }

TEST(PrivacyProtocolTable, FindsEveryCipherWithItsKeyLength) {
  struct Case {
    int code;
    size_t key_length;
  };
  // The length is that of all key material, not just the cipher key. DES takes 8 octets as key and
  // 8 for its IV, hence 16; 3DES takes 24 and 8, hence 32.
  const Case cases[] = {{snmp::kPrivDes, 16},          {snmp::kPriv3Des, 32},
                        {snmp::kPrivAes128, 16},       {snmp::kPrivAes192, 24},
                        {snmp::kPrivAes256, 32},       {snmp::kPrivIdea, 16},
                        {snmp::kPrivAes192C, 24}, {snmp::kPrivAes256C, 32}};
  for (const Case& c : cases) {
    ASSERT_NE(snmp::find_privacy_protocol(c.code), nullptr) << c.code;
    EXPECT_EQ(privacy(c.code).code(), c.code);
    EXPECT_EQ(privacy(c.code).key_length(), c.key_length) << c.code;
  }
  // kPrivNone has no cipher object, so it gives null like the codes that are not in the table.
  for (int code : {0, snmp::kPrivNone, 5, 19, 22}) {
    EXPECT_EQ(snmp::find_privacy_protocol(code), nullptr) << code;
  }
}

// Keys from the maplesyrup localised keys: cut when long enough, extended by
// hashing (AES-192/256) or by localising (3DES-EDE) when short.
TEST(PrivacyKeys, CutOrExtendedLocalisedKeys) {
  struct Case {
    int priv;
    int auth;
    const char* key;
  };
  // Each expected key starts with the localised key, or with its front part. AES-192 from MD5 has
  // 16 octets and needs 24, so it takes the first 8 of the extension, fa24a92467426c2f; AES-256
  // takes all 16. Under SHA, AES-256 keeps 20 octets and takes 12 more. The two ways of extending
  // differ from the first added octet, so mixing them up gives a key the other side does not
  // share.
  const Case cases[] = {
      {snmp::kPrivAes192, snmp::kAuthMd5, "526f5eed9fcce26f8964c2930787d82bfa24a92467426c2f"},
      {snmp::kPrivAes256, snmp::kAuthSha,
       "6695febc9288e36282235fc7151f128497b38f3f505e07eb9af25568fa1f5dbe"},
      {snmp::kPrivAes256, snmp::kAuthMd5,
       "526f5eed9fcce26f8964c2930787d82bfa24a92467426c2f4b09192be10dfaec"},
      {snmp::kPriv3Des, snmp::kAuthMd5,
       "526f5eed9fcce26f8964c2930787d82b79eff44a90650ee0a3a40abfac5acc12"},
      {snmp::kPriv3Des, snmp::kAuthSha,
       "6695febc9288e36282235fc7151f128497b38f3f9b8b6d78936ba6e7d19dfd9c"},
      {snmp::kPrivAes128, snmp::kAuthSha, "6695febc9288e36282235fc7151f1284"},
      {snmp::kPrivAes192, snmp::kAuthSha, "6695febc9288e36282235fc7151f128497b38f3f505e07eb"},
      {snmp::kPrivDes, snmp::kAuthSha, "6695febc9288e36282235fc7151f1284"},
      {snmp::kPrivIdea, snmp::kAuthSha, "6695febc9288e36282235fc7151f1284"},
      {snmp::kPrivIdea, snmp::kAuthMd5, "526f5eed9fcce26f8964c2930787d82b"},
      // AES-192/256 extended by localising again, as 3DES-EDE: the 3DES keys' octets.
      {snmp::kPrivAes192C, snmp::kAuthMd5, "526f5eed9fcce26f8964c2930787d82b79eff44a90650ee0"},
      {snmp::kPrivAes256C, snmp::kAuthMd5,
       "526f5eed9fcce26f8964c2930787d82b79eff44a90650ee0a3a40abfac5acc12"},
      {snmp::kPrivAes256C, snmp::kAuthSha,
       "6695febc9288e36282235fc7151f128497b38f3f9b8b6d78936ba6e7d19dfd9c"},
      // SHA-2 localised keys are long enough: cut, never extended.
      {snmp::kPrivAes256, snmp::kAuthSha256, kSha256KulHex},
      {snmp::kPrivAes256C, snmp::kAuthSha256, kSha256KulHex},
      {snmp::kPrivAes128, snmp::kAuthSha512, "22a5a36cedfcc085807a128d7bc6c238"},
      {snmp::kPrivDes, snmp::kAuthSha224, "0bd8827c6e29f8065e08e09237f177e4"},
      {snmp::kPrivAes192, snmp::kAuthSha384, "3b298f16164a11184279d5432bf169e2d2a48307de02b3d3"},
  };
  for (const Case& c : cases) {
    const snmp::AuthProtocol& auth = *snmp::find_auth_protocol(c.auth);
    const Bytes kul = localized_key_of(c.auth);
    // The authentication protocol and the engine ID are passed for the sake of the extension,
    // which hashes or localises again; a key that is only cut does not depend on them.
    EXPECT_EQ(privacy(c.priv).make_key(auth, kul, kEngineId.data(), kEngineId.size()), hex(c.key))
        << privacy(c.priv).name() << " with " << auth.name();
  }
}

// An empty key stands for no key. Extending it would turn hashes of nothing into a key of the
// right length, which encrypt would then accept.
TEST(PrivacyKeys, EmptyLocalisedKeyStaysEmpty) {
  for (int code : kAllPrivacyCodes) {
    const snmp::AuthProtocol& auth = *snmp::find_auth_protocol(snmp::kAuthSha);
    EXPECT_TRUE(privacy(code).make_key(auth, {}, kEngineId.data(), kEngineId.size()).empty())
        << privacy(code).name();
  }
}

// One known ciphertext per cipher. DES-like protocols put the boots and the
// low 32 bits of the salt value into the parameters; AES all 64 bits, and
// its IV takes the boots and time.
TEST(PrivacyCiphers, KnownCiphertexts) {
  // key is the finished key material, so make_key is not involved here and a failure points at the
  // cipher or its IV.
  struct Case {
    int code;
    const char* key;
    uint32_t boots;
    uint32_t time;
    uint64_t salt;
    const char* plaintext;
    const char* parameters;
    const char* ciphertext;
  };
  // "abcdefghijklmnopqrstu": 21 octets, a partial last block.
  const char* const kText = "6162636465666768696a6b6c6d6e6f707172737475";
  // In the first row boots 1 and salt 0xAABBCCDD01020304 give the parameters 00000001 01020304;
  // the upper half AABBCCDD is dropped. In the AES rows the salt 0x1112131415161718 appears whole,
  // and boots and time reach the IV only through the context. The 21 octets of text become 24 with
  // DES and 3DES and stay 21 with the others.
  const Case cases[] = {
      {snmp::kPrivDes, "526f5eed9fcce26f8964c2930787d82b", 1, 0, 0xAABBCCDD01020304u, kText,
       "0000000101020304", "e349b9ab3ccc8e6c84a7065049d3f9e09852bffecc9bb840"},
      // A weak DES key encrypts like any other.
      {snmp::kPrivDes, "01010101010101010000000000000000", 0, 0, 0, "0000000000000000",
       "0000000000000000", "8ca64de9c1b123a7"},
      {snmp::kPriv3Des, "526f5eed9fcce26f8964c2930787d82b79eff44a90650ee0a3a40abfac5acc12", 1, 0,
       0x01020304u, kText, "0000000101020304", "9f1069276ec6a697d7194767a5e99e851172e6e0fe2d17d4"},
      {snmp::kPrivAes128, "526f5eed9fcce26f8964c2930787d82b", 1, 0x0A0B0C0D, 0x1112131415161718u,
       kText, "1112131415161718", "ff288251779a811f62e335772ca034fee1ce977871"},
      {snmp::kPrivAes192, "526f5eed9fcce26f8964c2930787d82bfa24a92467426c2f", 1, 0x0A0B0C0D,
       0x1112131415161718u, kText, "1112131415161718",
       "186ee53649cc147fd1d5d3a8e88391083f72a3c9fe"},
      {snmp::kPrivAes256, "6695febc9288e36282235fc7151f128497b38f3f505e07eb9af25568fa1f5dbe", 1,
       0x0A0B0C0D, 0x1112131415161718u, kText, "1112131415161718",
       "90e4692274d4f01d7cb7ebc9c1e96c700b4845cef3"},
      {snmp::kPrivIdea, "526f5eed9fcce26f8964c2930787d82b", 1, 0, 0x01020304u, kText,
       "0000000101020304", "f95c67c2561637e37c2691ab6e1ebea1333055193c"},
  };
  for (const Case& c : cases) {
    const PrivacyProtocol& protocol = privacy(c.code);
    const Bytes key = hex(c.key);
    const Bytes plaintext = hex(c.plaintext);
    const PrivacyContext context{c.boots, c.time};

    Bytes ciphertext;
    uint8_t parameters[snmp::kPrivParamsLength] = {};
    ASSERT_TRUE(protocol.encrypt(key, context, c.salt, plaintext.data(), plaintext.size(),
                                 ciphertext, parameters))
        << protocol.name();
    EXPECT_EQ(Bytes(parameters, parameters + 8), hex(c.parameters)) << protocol.name();
    EXPECT_EQ(ciphertext, hex(c.ciphertext)) << protocol.name();

    Bytes decrypted;
    // The salt is not passed to decrypt: it has to come back out of the parameters, while boots
    // and time come from the context.
    ASSERT_TRUE(protocol.decrypt(key, context, parameters, sizeof parameters, ciphertext.data(),
                                 ciphertext.size(), decrypted))
        << protocol.name();
    // CBC hands back the zero padding too.
    Bytes expected = plaintext;
    // The ciphertext does not say how much of it is padding, so 21 octets return as 24 with three
    // zeros at the end. For the other ciphers the resize changes nothing.
    expected.resize(ciphertext.size(), 0);
    EXPECT_EQ(decrypted, expected) << protocol.name();
  }
}

// Every cipher with the salt, boots and time it is given, across block edges.
TEST(PrivacyCiphers, RoundTripsOfEveryLength) {
  const snmp::AuthProtocol& auth = *snmp::find_auth_protocol(snmp::kAuthSha);
  for (int code : kAllPrivacyCodes) {
    const PrivacyProtocol& protocol = privacy(code);
    const Bytes key = protocol.make_key(auth, kShaKul, kEngineId.data(), kEngineId.size());
    // Boots and time have their top bit set, so a sign extension or a narrowing on the way into
    // the IV has a chance to show.
    const PrivacyContext context{0x80000001u, 0xFFFFFFFFu};
    for (size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 100}) {
      Bytes plaintext(length);
      // 37 is odd, so the octets do not repeat within the 100 used here, and blocks that are
      // swapped or processed twice cannot go unnoticed.
      for (size_t index = 0; index < length; ++index) plaintext[index] = uint8_t(index * 37 + 1);
      Bytes ciphertext;
      uint8_t parameters[snmp::kPrivParamsLength];
      ASSERT_TRUE(protocol.encrypt(key, context, 0xFEDCBA9876543210u, plaintext.data(), length,
                                   ciphertext, parameters));
      // Rounds up to a multiple of 8: 1 gives 8, 8 stays 8, 9 gives 16 and 100 gives 104. Length 0
      // stays 0, so empty input must succeed without a block of padding.
      const size_t expected_length = is_cbc(code) ? (length + 7) / 8 * 8 : length;
      EXPECT_EQ(ciphertext.size(), expected_length) << protocol.name() << " " << length;
      // Very short ciphertexts can equal the plaintext by chance, a single octet once in 256
      // times; with 8 octets that is no longer a concern.
      if (length >= 8) {
        EXPECT_NE(Bytes(ciphertext.begin(), ciphertext.begin() + 8),
                  Bytes(plaintext.begin(), plaintext.begin() + 8));
      }

      Bytes decrypted;
      ASSERT_TRUE(protocol.decrypt(key, context, parameters, sizeof parameters, ciphertext.data(),
                                   ciphertext.size(), decrypted));
      // Cuts off the CBC padding. It would also hide a wrong length from the other ciphers, but
      // their ciphertext length has been checked above.
      decrypted.resize(length);
      EXPECT_EQ(decrypted, plaintext) << protocol.name() << " " << length;
    }
  }
}

// The AES IV holds the boots and time, so a different time breaks decryption;
// the DES-like IVs do not, but the salt in the parameters does.
TEST(PrivacyCiphers, DecryptionDependsOnWhatTheIvIsMadeOf) {
  // 16 octets are two full DES blocks, so no padding is added and the decrypted text can be
  // compared as it is.
  const Bytes plaintext = text_bytes("sixteen octets!!");
  for (int code : kAllPrivacyCodes) {
    const PrivacyProtocol& protocol = privacy(code);
    const Bytes key(protocol.key_length(), 0x5A);
    const PrivacyContext context{7, 1000};
    Bytes ciphertext;
    uint8_t parameters[snmp::kPrivParamsLength];
    ASSERT_TRUE(protocol.encrypt(key, context, 42, plaintext.data(), plaintext.size(), ciphertext,
                                 parameters));
    Bytes decrypted;
    const PrivacyContext later{7, 1001};
    // Decryption succeeds even with the wrong time: these ciphers cannot tell a wrong IV from a
    // right one, so only the content shows the difference. Detecting it is the job of the message
    // authentication.
    ASSERT_TRUE(protocol.decrypt(key, later, parameters, sizeof parameters, ciphertext.data(),
                                 ciphertext.size(), decrypted));
    // IDEA is not CBC here but builds its IV without the time, as the DES-like protocols do, so it
    // has to be excluded by name.
    const bool iv_has_time = !is_cbc(code) && code != snmp::kPrivIdea;
    EXPECT_EQ(decrypted != plaintext, iv_has_time) << protocol.name();

    // The last parameter octet is the lowest octet of the salt for every cipher here, so 42
    // becomes 43. The context is the original one again, which leaves the salt as the only
    // difference.
    parameters[7] ^= 0x01;
    ASSERT_TRUE(protocol.decrypt(key, context, parameters, sizeof parameters, ciphertext.data(),
                                 ciphertext.size(), decrypted));
    // With CBC a changed IV garbles just the first block and leaves the second intact, so the
    // whole text is compared for inequality.
    EXPECT_NE(decrypted, plaintext) << protocol.name();
  }
}

TEST(PrivacyCiphers, RejectsMalformedInputAndWrongKeys) {
  for (int code : kAllPrivacyCodes) {
    const PrivacyProtocol& protocol = privacy(code);
    const Bytes key(protocol.key_length(), 0x33);
    const Bytes data(24, 0x44);
    // Nine octets, so that the call with one octet too many still reads inside the array; the
    // calls with a length of 8 use the front of it.
    const uint8_t parameters[9] = {};
    Bytes out;
    for (size_t parameters_length : {0, 7, 9}) {
      EXPECT_FALSE(
          protocol.decrypt(key, {}, parameters, parameters_length, data.data(), data.size(), out))
          << protocol.name() << " parameters of " << parameters_length;
    }
    // None of these lengths is a multiple of 8, so CBC must refuse them, while the other ciphers
    // work octet by octet and accept any length.
    for (size_t length : {1, 7, 9, 23}) {
      EXPECT_EQ(protocol.decrypt(key, {}, parameters, 8, data.data(), length, out), !is_cbc(code))
          << protocol.name() << " ciphertext of " << length;
    }
    uint8_t written[snmp::kPrivParamsLength];
    // For AES-128 these are 0, 15 and 17 octets. A key that is too long is refused as well, not
    // cut: fitting the length is left to make_key.
    for (size_t key_length : {size_t{0}, protocol.key_length() - 1, protocol.key_length() + 1}) {
      const Bytes wrong_key(key_length, 0x33);
      // The data is 24 octets, a whole number of blocks, so the key length is the only possible
      // reason for the refusal.
      EXPECT_FALSE(protocol.encrypt(wrong_key, {}, 1, data.data(), data.size(), out, written))
          << protocol.name() << " key of " << key_length;
      EXPECT_FALSE(protocol.decrypt(wrong_key, {}, parameters, 8, data.data(), data.size(), out))
          << protocol.name() << " key of " << key_length;
    }
  }
}

}  // namespace
