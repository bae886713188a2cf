// Password to key, key localisation and HMAC-96 of the auth protocols,
// against known answers (the constants not from RFC 3414 were computed with
// an independent HMAC and hash implementation).
#include "snmp/usm/auth/auth_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "snmp/value/octet_str.h"

namespace {

using snmp::AuthProtocol;
using snmp::Bytes;

Bytes hex(const char* text) { return OctetStr::from_hex_string(text).bytes(); }

const Bytes kEngineId = hex("000000000000000000000002");

// For codes that are expected in the table. Codes that must be absent go straight to
// find_auth_protocol, as in the loop of the table test below.
const AuthProtocol& protocol(int code) {
  const AuthProtocol* found = snmp::find_auth_protocol(code);
  EXPECT_NE(found, nullptr) << "auth code " << code;
  return *found;
}

// The length is passed beside the pointer, so the terminating NUL of the string never becomes part
// of the hashed password.
Bytes key_from(const AuthProtocol& auth, const std::string& password) {
  return auth.password_to_key(reinterpret_cast<const uint8_t*>(password.data()), password.size());
}

TEST(AuthProtocolTable, FindsTheHashProtocolsOnly) {
  ASSERT_NE(snmp::find_auth_protocol(snmp::kAuthMd5), nullptr);
  ASSERT_NE(snmp::find_auth_protocol(snmp::kAuthSha), nullptr);
  EXPECT_EQ(protocol(snmp::kAuthMd5).code(), snmp::kAuthMd5);
  EXPECT_EQ(protocol(snmp::kAuthMd5).key_length(), 16u);
  EXPECT_EQ(protocol(snmp::kAuthSha).code(), snmp::kAuthSha);
  EXPECT_EQ(protocol(snmp::kAuthSha).key_length(), 20u);
  // kAuthNone has no hash behind it, so it gives null just like codes that are not in the table.
  for (int code : {0, snmp::kAuthNone, 8, -1}) {
    EXPECT_EQ(snmp::find_auth_protocol(code), nullptr) << code;
  }
}

// RFC 3414 A.3: password "maplesyrup", engine ID 00..02.
TEST(AuthProtocolKeys, MaplesyrupKeysAndLocalisedKeys) {
  // ku is the key made from the password alone; kul is that key bound to one engine ID. Both are
  // as long as the hash output, 16 octets for MD5 and 20 for SHA.
  struct Case {
    int code;
    const char* ku;
    const char* kul;
  };
  const Case cases[] = {
      {snmp::kAuthMd5, "9faf3283884e92834ebc9847d8edd963", "526f5eed9fcce26f8964c2930787d82b"},
      {snmp::kAuthSha, "9fb5cc0381497b3793528939ff788d5d79145211",
       "6695febc9288e36282235fc7151f128497b38f3f"},
  };
  for (const Case& c : cases) {
    const AuthProtocol& auth = protocol(c.code);
    const Bytes ku = key_from(auth, "maplesyrup");
    EXPECT_EQ(ku, hex(c.ku)) << auth.name();
    // Localises the computed ku rather than the constant, so a fault in the first step shows up in
    // both expectations.
    EXPECT_EQ(auth.localize_key(ku, kEngineId.data(), kEngineId.size()), hex(c.kul)) << auth.name();
  }
}

// Passwords whose length does not divide the expansion, is a whole hash
// block, is longer than one chunk of it, or is longer than the whole of it
// (then only its first 1,048,576 octets count).
TEST(AuthProtocolKeys, PasswordsOfEveryLengthClass) {
  // The password is repeated until it fills 1,048,576 octets. With 4097 octets that takes 255
  // whole copies and the first 3841 octets of one more, so the position in the password must carry
  // over between chunks. With 1048577 the last octet is never reached.
  struct Case {
    size_t length;
    const char* md5_ku;
    const char* sha_ku;
  };
  const Case cases[] = {
      {1, "7202826a7791073fe2787f0c94603278", "454027d64e3b855735552d42230eea1cbd645fa0"},
      {64, "58540a89224dd197d2ac90e2e3f48d3f", "0face7fd3a0bedc589efe09a45e597ff922186c9"},
      {4097, "18316ca9be07efd19225fe26b9f4609d", "429e212bfa12c71fb18f89fda0c0a22ce937b084"},
      {1048577, "b63ba06de0e8a9626d5bcf27e93bf32d", "dd89d1965604bd939ec68a6ca4552788f0eb1f88"},
  };
  for (const Case& c : cases) {
    std::string password;
    // Cycling through the alphabet makes neighbouring octets differ, so a copy that starts at the
    // wrong place in the password changes the key.
    for (size_t index = 0; index < c.length; ++index) password += char('a' + index % 26);
    EXPECT_EQ(key_from(protocol(snmp::kAuthMd5), password), hex(c.md5_ku)) << c.length;
    EXPECT_EQ(key_from(protocol(snmp::kAuthSha), password), hex(c.sha_ku)) << c.length;
  }
}

// An empty password has nothing to repeat, so it yields an empty key instead of a hash. Localising
// must keep it empty: hashing the engine ID alone would produce something that looks like a usable
// key.
TEST(AuthProtocolKeys, EmptyPasswordGivesAnEmptyKeyThatStaysEmpty) {
  for (int code : {snmp::kAuthMd5, snmp::kAuthSha}) {
    const AuthProtocol& auth = protocol(code);
    const Bytes ku = key_from(auth, "");
    EXPECT_TRUE(ku.empty()) << auth.name();
    EXPECT_TRUE(auth.localize_key(ku, kEngineId.data(), kEngineId.size()).empty()) << auth.name();
  }
}

TEST(AuthProtocolKeys, WipeZeroesAndEmpties) {
  Bytes key = hex("0102030405");
  // Taken before the wipe, because afterwards the vector has size 0 and no longer gives access to
  // the old octets. The check relies on wipe keeping the buffer allocated.
  const uint8_t* storage = key.data();
  snmp::wipe(key);
  EXPECT_TRUE(key.empty());
  for (size_t index = 0; index < 5; ++index) EXPECT_EQ(storage[index], 0) << index;
}

// A message with the 12 authentication octets in its middle, signed with the
// maplesyrup localised keys.
class MessageAuthentication : public ::testing::Test {
 protected:
  // "Hi There" fills octets 0 to 7, so the field covers 8 to 19 and the two closing octets make
  // the message 22 long.
  static constexpr size_t kAuthOffset = 8;

  struct Case {
    int code;
    Bytes key;
    Bytes mac;
  };

  static Bytes unsigned_message() {
    // The count constructor is needed for the zeros: a literal with embedded NULs would end at the
    // first of them.
    const std::string text = "Hi There" + std::string(12, '\0') + "!!";
    return Bytes(text.begin(), text.end());
  }

  // Each mac is 12 octets, the front part of a 16-octet MD5 or 20-octet SHA HMAC.
  const Case cases_[2] = {
      {snmp::kAuthMd5, hex("526f5eed9fcce26f8964c2930787d82b"), hex("7f95229bf6f46c7cf1d92340")},
      {snmp::kAuthSha, hex("6695febc9288e36282235fc7151f128497b38f3f"),
       hex("925963128948341ecc4ffe12")},
  };
};

TEST_F(MessageAuthentication, SignWritesTheTruncatedHmacOverTheZeroedField) {
  for (const Case& c : cases_) {
    const AuthProtocol& auth = protocol(c.code);
    Bytes message = unsigned_message();
    // Whatever the field holds before, the HMAC is over zeros there.
    std::fill(message.begin() + kAuthOffset, message.begin() + kAuthOffset + 12, 0xA5);
    auth.sign(c.key, message.data(), message.size(), kAuthOffset);

    // Comparing whole messages, not just the field, also proves that sign leaves the octets around
    // the field as they were.
    Bytes expected = unsigned_message();
    std::copy(c.mac.begin(), c.mac.end(), expected.begin() + kAuthOffset);
    EXPECT_EQ(message, expected) << auth.name();
    EXPECT_TRUE(auth.verify(c.key, message.data(), message.size(), kAuthOffset)) << auth.name();
  }
}

TEST_F(MessageAuthentication, VerifyRejectsAnyChangeOfMessageDigestOrKey) {
  for (const Case& c : cases_) {
    const AuthProtocol& auth = protocol(c.code);
    Bytes signed_message = unsigned_message();
    auth.sign(c.key, signed_message.data(), signed_message.size(), kAuthOffset);

    // One flipped bit before, inside and after the field.
    for (size_t position : {size_t{0}, kAuthOffset, kAuthOffset + 11, signed_message.size() - 1}) {
      Bytes tampered = signed_message;
      tampered[position] ^= 0x01;
      EXPECT_FALSE(auth.verify(c.key, tampered.data(), tampered.size(), kAuthOffset))
          << auth.name() << " bit flipped at " << position;
    }
    Bytes other_key = c.key;
    other_key.back() ^= 0x80;
    EXPECT_FALSE(auth.verify(other_key, signed_message.data(), signed_message.size(), kAuthOffset));
    // A key of the wrong length must fail as well, and so must the empty key that an empty
    // password leads to.
    const Bytes short_key(c.key.begin(), c.key.end() - 1);
    EXPECT_FALSE(auth.verify(short_key, signed_message.data(), signed_message.size(), kAuthOffset));
    EXPECT_FALSE(auth.verify({}, signed_message.data(), signed_message.size(), kAuthOffset));
  }
}

TEST_F(MessageAuthentication, FieldOutsideTheMessageIsRefusedAndLeftAlone) {
  for (const Case& c : cases_) {
    const AuthProtocol& auth = protocol(c.code);
    const Bytes message = unsigned_message();
    // For 22 octets the offsets are 11, 22, 23 and SIZE_MAX. At 11 the field would end at 23, one
    // octet too far. SIZE_MAX + 12 wraps round to 11, so a bounds check that simply adds the field
    // length would let it through.
    for (size_t offset : {message.size() - 11, message.size(), message.size() + 1, SIZE_MAX}) {
      EXPECT_FALSE(auth.verify(c.key, message.data(), message.size(), offset)) << offset;
      Bytes copy = message;
      // sign reports nothing here, so an unchanged copy is the evidence that it refused the
      // offset.
      auth.sign(c.key, copy.data(), copy.size(), offset);
      EXPECT_EQ(copy, message) << offset;
    }
    // The field may end exactly at the end of the message.
    Bytes tail_field = message;
    // 22 - 12 = 10, and a field from 10 to 21 just fits; this guards against a bounds check that
    // is one too strict.
    const size_t last_offset = message.size() - 12;
    auth.sign(c.key, tail_field.data(), tail_field.size(), last_offset);
    EXPECT_TRUE(auth.verify(c.key, tail_field.data(), tail_field.size(), last_offset));
  }
}

}  // namespace
