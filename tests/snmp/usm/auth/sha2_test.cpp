// Every authentication protocol against the known answers of
// key_and_mac_vectors.txt (their sources are named there): password to key,
// localisation, and the truncated MAC of a sample message.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "snmp/usm/auth/auth_protocol.h"
#include "snmp/value/octet_str.h"

namespace {

using snmp::Bytes;

Bytes hex(const std::string& text) { return OctetStr::from_hex_string(OctetStr(text)).bytes(); }

// An unknown name becomes 0, for which the lookup gives null, so a misspelt row stops the test at
// the assertion on auth.
int code_of(const std::string& name) {
  if (name == "md5") return snmp::kAuthMd5;
  if (name == "sha1") return snmp::kAuthSha;
  if (name == "sha224") return snmp::kAuthSha224;
  if (name == "sha256") return snmp::kAuthSha256;
  if (name == "sha384") return snmp::kAuthSha384;
  return name == "sha512" ? snmp::kAuthSha512 : 0;
}

TEST(AuthVectors, KeysAndMacsOfEveryProtocol) {
  std::ifstream file(std::string(VARPOKE_TEST_DIR) + "/snmp/usm/auth/key_and_mac_vectors.txt");
  // Without this a file that cannot be opened would show up only as a row count of 0.
  ASSERT_TRUE(file) << "vectors file";
  std::string line;
  int rows = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, password, engine_id, ku, kul, mac;
    size_t mac_length = 0;
    // Fields are split at white space, so a password in the file cannot contain any. A row with
    // fewer than seven fields ends the test and prints the line.
    ASSERT_TRUE(fields >> name >> mac_length >> password >> engine_id >> ku >> kul >> mac) << line;
    const snmp::AuthProtocol* auth = snmp::find_auth_protocol(code_of(name));
    ASSERT_NE(auth, nullptr) << name;
    EXPECT_EQ(auth->mac_length(), mac_length) << name;
    const Bytes key =
        auth->password_to_key(reinterpret_cast<const uint8_t*>(password.data()), password.size());
    EXPECT_EQ(key, hex(ku)) << name;
    const Bytes engine = hex(engine_id);
    // Each step feeds on the computed result of the one before, as in real use: password, key,
    // localised key, MAC.
    const Bytes localized = auth->localize_key(key, engine.data(), engine.size());
    EXPECT_EQ(localized, hex(kul)) << name;

    Bytes message;
    // The field starts at octet 40 and the tail adds 19, so a 12-octet MAC gives a message of 40 +
    // 12 + 19 = 71 octets.
    for (uint8_t octet = 0; octet < 40; ++octet) message.push_back(octet);
    message.resize(40 + mac_length, 0xEE);  // whatever the field holds is taken as zero
    const std::string tail = "tail of the message";
    message.insert(message.end(), tail.begin(), tail.end());
    auth->sign(localized, message.data(), message.size(), 40);
    EXPECT_EQ(Bytes(message.begin() + 40, message.begin() + 40 + static_cast<long>(mac_length)),
              hex(mac))
        << name;
    EXPECT_TRUE(auth->verify(localized, message.data(), message.size(), 40)) << name;
    // This octet lies in the tail, which shows that the MAC also covers what follows the field.
    message[message.size() - 1] ^= 0x01;
    EXPECT_FALSE(auth->verify(localized, message.data(), message.size(), 40)) << name;
    ++rows;
  }
  // One row for each name code_of knows. A shortened vectors file would otherwise pass unnoticed;
  // a new row needs a new count.
  EXPECT_EQ(rows, 6);
}

}  // namespace
