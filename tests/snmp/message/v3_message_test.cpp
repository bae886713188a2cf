/*
 * Checks the encoding and decoding of SNMPv3 messages with user-based security parameters, and of
 * the scoped PDU they carry. The first tests encode sample data, decode it and compare the fields,
 * including the offset at which the authentication parameters lie. The rejection cases bypass the
 * encoder: small string helpers assemble the octets of a message, and each case departs from a
 * valid base in one respect.
 */
#include "snmp/message/v3_message.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

using Datagram = std::vector<uint8_t>;

// engine_boots is one below 2147483647, the largest value the field may have.
snmp::UsmSecurityParameters sample_security() {
  snmp::UsmSecurityParameters security;
  security.engine_id = OctetStr::from_hex_string("80001f888001020304");
  security.engine_boots = 2147483646;
  security.engine_time = 86400;
  security.user_name = "a-user";
  // The count is given explicitly because a C string would end at the first zero octet. Twelve
  // octets are the room a 96-bit digest takes.
  security.auth_parameters = OctetStr(std::string(12, '\0'));
  security.privacy_parameters = OctetStr::from_hex_string("0000000100000002");
  return security;
}

Datagram sample_scoped_pdu() {
  Pdu pdu;
  pdu.set_type(pdu_type::kResponse);
  pdu.set_request_id(1234);
  Vb vb{Oid("1.3.6.1.2.1.1.5.0")};
  vb.set_value("value");
  pdu += vb;
  ber::Writer writer;
  EXPECT_TRUE(
      snmp::encode_scoped_pdu(OctetStr::from_hex_string("80001f888001020304"), "ctx", pdu, writer));
  return writer.bytes();
}

// Callers that do not need the position of the authentication parameters leave auth_offset null. A
// failed encoding is reported, but the test goes on with the buffer as it is.
Datagram encode(const snmp::V3Header& header, const snmp::UsmSecurityParameters& security,
                const Datagram& data, bool encrypted, size_t* auth_offset = nullptr) {
  Datagram out;
  size_t offset = 0;
  EXPECT_TRUE(
      snmp::encode_v3_message(header, security, data.data(), data.size(), encrypted, out, offset));
  if (auth_offset) *auth_offset = offset;
  return out;
}

TEST(V3Message, RoundTripsAndLocatesTheAuthenticationParameters) {
  snmp::V3Header header;
  header.msg_id = 2147483647;
  header.flags = snmp::msg_flags::kAuth | snmp::msg_flags::kReportable;
  // A long user name and engine ID push lengths into their long forms.
  snmp::UsmSecurityParameters security = sample_security();
  // 32 octets is the longest user name accepted; the case with 33 below must be refused.
  security.user_name = OctetStr(std::string(32, 'u'));
  Datagram payload(300, 0x5A);
  for (const bool encrypted : {false, true}) {
    // The payload is no scoped PDU, so the encrypted round also shows that such data is passed
    // through unparsed. It makes the message content 410 octets instead of 157, so the outer
    // length needs one octet more and auth_offset moves with it.
    const Datagram data = encrypted ? payload : sample_scoped_pdu();
    size_t auth_offset = 0;
    const Datagram message = encode(header, security, data, encrypted, &auth_offset);
    snmp::V3Message decoded;
    ASSERT_TRUE(snmp::decode_v3_message(message.data(), message.size(), decoded));
    EXPECT_EQ(decoded.header.msg_id, header.msg_id);
    EXPECT_EQ(decoded.header.max_size, 65507);
    EXPECT_EQ(decoded.header.flags, header.flags);
    EXPECT_EQ(decoded.header.security_model, 3);
    EXPECT_EQ(decoded.security.engine_id, security.engine_id);
    EXPECT_EQ(decoded.security.engine_boots, security.engine_boots);
    EXPECT_EQ(decoded.security.engine_time, security.engine_time);
    EXPECT_EQ(decoded.security.user_name, security.user_name);
    EXPECT_EQ(decoded.security.privacy_parameters, security.privacy_parameters);
    // The flags are the same in both rounds, so this has to come from the form of the message data
    // and not from the header.
    EXPECT_EQ(decoded.encrypted, encrypted);
    EXPECT_EQ(Datagram(decoded.msg_data, decoded.msg_data + decoded.msg_data_length), data);
    EXPECT_EQ(decoded.auth_offset, auth_offset);
    // Makes sure the offset lies inside the message before it is used as an index.
    ASSERT_LE(auth_offset + 12, message.size());
    // The 12 octets sit right after their OCTET STRING header.
    EXPECT_EQ(message[auth_offset - 2], 0x04);
    EXPECT_EQ(message[auth_offset - 1], 12);
  }
}

TEST(V3Message, ScopedPduRoundTripsAndPaddingIsOnlyForDecryptedData) {
  Datagram scoped = sample_scoped_pdu();
  snmp::ScopedPdu decoded;
  ASSERT_TRUE(snmp::decode_scoped_pdu(scoped.data(), scoped.size(), false, decoded));
  EXPECT_EQ(decoded.context_engine_id, OctetStr::from_hex_string("80001f888001020304"));
  EXPECT_EQ(decoded.context_name, OctetStr("ctx"));
  EXPECT_EQ(decoded.pdu.get_request_id(), 1234);
  EXPECT_EQ(decoded.pdu.get_vb_count(), 1);

  Datagram padded = scoped;
  // Decryption can leave padding behind the PDU. Up to 15 octets are tolerated, and only when the
  // third argument says the data was decrypted; the 16th, added below, is too many.
  padded.insert(padded.end(), 15, 0);
  EXPECT_TRUE(snmp::decode_scoped_pdu(padded.data(), padded.size(), true, decoded));
  EXPECT_FALSE(snmp::decode_scoped_pdu(padded.data(), padded.size(), false, decoded));
  padded.push_back(0);
  EXPECT_FALSE(snmp::decode_scoped_pdu(padded.data(), padded.size(), true, decoded));
}

using namespace std::string_literals;

// Hand-made messages: a valid one and variants a receiver must refuse.
Datagram hand_made(const std::string& version, const std::string& global,
                   const std::string& security, const std::string& data) {
  // Only one length octet is written, so the body must stay below 128 octets. The base has 57, and
  // the longest case, with a 33-octet user name, 89.
  const std::string body = version + global + security + data;
  std::string whole = "\x30"s + std::string(1, static_cast<char>(body.size())) + body;
  return Datagram(whole.begin(), whole.end());
}

// Has the same limit of 127 content octets. Content with zero octets must be passed as an s
// literal, since a plain literal would be cut at the first one.
std::string tlv(char tag, const std::string& content) {
  return std::string(1, tag) + std::string(1, static_cast<char>(content.size())) + content;
}

const std::string kVersion3 = tlv(0x02, "\x03"s);
// The default maximum size 00 FF E3 is 65507; without the leading 00 it would be read as negative.
std::string global(const std::string& msg_id = "\x01"s,
                   const std::string& max_size = "\x00\xff\xe3"s,
                   const std::string& flags = "\x04"s, const std::string& model = "\x03"s) {
  return tlv(0x30, tlv(0x02, msg_id) + tlv(0x02, max_size) + tlv(0x04, flags) + tlv(0x02, model));
}
// The parameters are a sequence wrapped in an OCTET STRING, hence the two outer headers. Engine
// ID, authentication and privacy parameters are left empty.
std::string security(const std::string& boots = "\x00"s, const std::string& user = "u") {
  return tlv(0x04, tlv(0x30, tlv(0x04, ""s) + tlv(0x02, boots) + tlv(0x02, "\x00"s) +
                                 tlv(0x04, user) + tlv(0x04, ""s) + tlv(0x04, ""s)));
}
const std::string kScopedPdu =
    tlv(0x30, tlv(0x04, ""s) + tlv(0x04, ""s) +
                  tlv(static_cast<char>(0xA2), tlv(0x02, "\x01"s) + tlv(0x02, "\x00"s) +
                                                   tlv(0x02, "\x00"s) + tlv(0x30, ""s)));

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
struct Malformed {
  const char* name;
  Datagram bytes;
};

// GoogleTest finds this function through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const Malformed& c, std::ostream* out) { *out << c.name; }

class V3MessageRejects : public ::testing::TestWithParam<Malformed> {};

TEST_P(V3MessageRejects, Malformed) {
  snmp::V3Message decoded;
  const Datagram& bytes = GetParam().bytes;
  EXPECT_FALSE(snmp::decode_v3_message(bytes.data(), bytes.size(), decoded));
}

// Without this check the rejection cases would prove little, as a faulty base would be refused
// whatever the case changed.
TEST(V3Message, TheHandMadeBaseIsValid) {
  const Datagram base = hand_made(kVersion3, global(), security(), kScopedPdu);
  snmp::V3Message decoded;
  EXPECT_TRUE(snmp::decode_v3_message(base.data(), base.size(), decoded));
}

Datagram with_trailing_byte() {
  Datagram d = hand_made(kVersion3, global(), security(), kScopedPdu);
  // Added after the outer length was written, so the octet lies outside the message.
  d.push_back(0);
  return d;
}

// The limits are missed by one where there is one: 01 E3 is 483, just under the minimum size of
// 484. A single FF octet is -1, for fields that must not be negative.
INSTANTIATE_TEST_SUITE_P(
    Cases, V3MessageRejects,
    ::testing::Values(
        Malformed{"Version2", hand_made(tlv(0x02, "\x01"s), global(), security(), kScopedPdu)},
        Malformed{"NegativeMsgId", hand_made(kVersion3, global("\xff"s), security(), kScopedPdu)},
        Malformed{"MaxSizeBelow484",
                  hand_made(kVersion3, global("\x01"s, "\x01\xe3"s), security(), kScopedPdu)},
        Malformed{"TwoFlagOctets",
                  hand_made(kVersion3, global("\x01"s, "\x00\xff\xe3"s, "\x04\x00"s), security(),
                            kScopedPdu)},
        Malformed{"NegativeBoots", hand_made(kVersion3, global(), security("\xff"s), kScopedPdu)},
        Malformed{
            "UserNameOver32Octets",
            hand_made(kVersion3, global(), security("\x00"s, std::string(33, 'u')), kScopedPdu)},
        Malformed{"NoMsgData", hand_made(kVersion3, global(), security(), "")},
        Malformed{"MsgDataOfAnotherTag",
                  hand_made(kVersion3, global(), security(), tlv(0x02, "\x01"s))},
        Malformed{"SomethingAfterMsgData",
                  hand_made(kVersion3, global(), security(), kScopedPdu + tlv(0x05, ""s))},
        Malformed{"TrailingByte", with_trailing_byte()}, Malformed{"Empty", Datagram{}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
