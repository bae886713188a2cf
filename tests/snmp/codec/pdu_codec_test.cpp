/*
 * Checks how community messages (SNMP v1 and v2c) and the PDUs inside them are written to BER
 * octets and read back. Known messages are compared octet for octet with hex written out by hand.
 * For malformed and lenient input, build() assembles a message from hex parts, a case replaces one
 * part, and the decoder has to refuse or accept the result. kSetSysName is the shared valid
 * message: the truncation and mutation tests start from it, and build() with its default parts
 * must reproduce it.
 */
#include "snmp/codec/pdu_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "snmp/value/smi.h"

namespace {

// A bad hex text is reported with EXPECT because GoogleTest's ASSERT macros only work in functions
// returning void. The test then carries on with whatever octets came out, so later failures may
// just follow from this one.
std::vector<uint8_t> hex(const std::string& text) {
  const OctetStr bytes = OctetStr::from_hex_string(OctetStr(text));
  EXPECT_TRUE(bytes.valid()) << text;
  return bytes.bytes();
}

// v1 SET of sysName.0 = "Lab" with community "public" and request-id 1.
const char kSetSysName[] =
    "30 29 02 01 00 04 06 70 75 62 6C 69 63"
    " A3 1C 02 01 01 02 01 00 02 01 00"
    " 30 11 30 0F 06 08 2B 06 01 02 01 01 05 00 04 03 4C 61 62";

// The object form of kSetSysName, so the two have to be changed together. error-status and
// error-index are not set here and are expected on the wire as 0.
Pdu set_sys_name() {
  Pdu pdu;
  Vb vb(Oid("1.3.6.1.2.1.1.5.0"));
  vb.set_value("Lab");
  pdu += vb;
  pdu.set_type(pdu_type::kSet);
  pdu.set_request_id(1);
  return pdu;
}

// Sets the syntax directly, which lets a test give a binding a syntax the encoder does not know,
// such as 0x01.
SmiValue smi_value(uint8_t syntax) {
  SmiValue value;
  value.syntax = syntax;
  return value;
}

TEST(CommunityMessage, EncodesAKnownSetRequest) {
  std::vector<uint8_t> out = {0xEE};  // existing content is replaced
  // Version 0 on the wire means SNMPv1. If the encoder appended to the buffer, 0xEE would stay in
  // front of 30 29 and the comparison would fail.
  ASSERT_TRUE(snmp::encode_community_message(0, OctetStr("public"), set_sys_name(), out));
  EXPECT_EQ(out, hex(kSetSysName));
}

TEST(CommunityMessage, DecodesAKnownSetRequest) {
  const std::vector<uint8_t> bytes = hex(kSetSysName);
  snmp::CommunityMessage message;
  ASSERT_TRUE(snmp::decode_community_message(bytes.data(), bytes.size(), message));
  EXPECT_EQ(message.version, 0);
  EXPECT_EQ(message.community.to_string(), "public");
  EXPECT_EQ(message.pdu.get_type(), pdu_type::kSet);
  EXPECT_EQ(message.pdu.get_request_id(), 1);
  ASSERT_EQ(message.pdu.get_vb_count(), 1);
  Vb vb;
  ASSERT_TRUE(message.pdu.get_vb(vb, 0));
  EXPECT_EQ(vb.get_printable_oid(), "1.3.6.1.2.1.1.5.0");
  EXPECT_EQ(vb.get_syntax(), smi::kOctetString);
  EXPECT_EQ(vb.get_printable_value(), "Lab");
  // With one binding, index 0 is the only valid one: 1 is the first past the end, and a negative
  // index has to be refused as well.
  EXPECT_FALSE(message.pdu.get_vb(vb, 1));
  EXPECT_FALSE(message.pdu.get_vb(vb, -1));
}

TEST(CommunityMessage, DecodesAResponseWithEveryValueType) {
  // A v2c Response (request-id -2, error-status 17, error-index 2) carrying one
  // binding of each value syntax, long-form lengths included.
  const std::vector<uint8_t> bytes =
      hex("30 81 A5 02 01 01 04 00"
          " A2 81 9D 02 01 FE 02 01 11 02 01 02"
          " 30 81 91"
          " 30 07 06 02 2B 06 02 01 80"                          // INTEGER -128
          " 30 09 06 02 2B 06 04 03 61 0A 62"                    // OCTET STRING "a\nb"
          " 30 06 06 02 2B 06 05 00"                             // NULL
          " 30 0A 06 02 2B 06 06 04 2B 06 81 00"                 // OID 1.3.6.128
          " 30 0A 06 02 2B 06 40 04 C0 00 02 07"                 // IpAddress 192.0.2.7
          " 30 0B 06 02 2B 06 41 05 00 FF FF FF FF"              // Counter32 max
          " 30 07 06 02 2B 06 42 01 00"                          // Gauge32 0
          " 30 09 06 02 2B 06 43 03 01 E2 40"                    // TimeTicks 123456
          " 30 08 06 02 2B 06 44 02 9F 78"                       // Opaque
          " 30 0F 06 02 2B 06 46 09 00 FF FF FF FF FF FF FF FF"  // Counter64 max
          " 30 07 06 02 2B 06 03 01 C0"                          // BITS
          " 30 06 06 02 2B 06 80 00"
          " 30 06 06 02 2B 06 81 00"
          " 30 06 06 02 2B 06 82 00");
  snmp::CommunityMessage message;
  // The message length is 165 (A5), more than the 127 a single length octet can hold, so 81
  // announces one further length octet. The arc 128 in the OID value is split in groups of 7 bits:
  // 81 00 gives 1 * 128 + 0.
  ASSERT_TRUE(snmp::decode_community_message(bytes.data(), bytes.size(), message));
  EXPECT_EQ(message.version, 1);
  EXPECT_TRUE(message.community.empty());
  const Pdu& pdu = message.pdu;
  EXPECT_EQ(pdu.get_type(), pdu_type::kResponse);
  EXPECT_EQ(pdu.get_request_id(), -2);
  EXPECT_EQ(pdu.get_error_status(), 17);
  EXPECT_EQ(pdu.get_error_index(), 2);
  // Rows follow the order of the bindings above, because the loop pairs them by index. A string
  // with an unprintable octet, here the line feed 0A, is printed as hex. NULL and the three
  // exception syntaxes print as nothing.
  const struct {
    uint8_t syntax;
    const char* printable;
  } expected[] = {
      {smi::kInteger, "-128"},
      {smi::kOctetString, "61 0A 62"},
      {smi::kNull, ""},
      {smi::kOid, "1.3.6.128"},
      {smi::kIpAddress, "192.0.2.7"},
      {smi::kCounter32, "4294967295"},
      {smi::kGauge32, "0"},
      {smi::kTimeTicks, "123456"},
      {smi::kOpaque, "9F 78"},
      {smi::kCounter64, "18446744073709551615"},
      {smi::kBits, "C0"},
      {smi::kNoSuchObject, ""},
      {smi::kNoSuchInstance, ""},
      {smi::kEndOfMibView, ""},
  };
  // Has to be fatal: the loop below indexes the bindings by the size of the table.
  ASSERT_EQ(pdu.get_vb_count(), static_cast<int>(std::size(expected)));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Vb& vb = pdu.vbs()[i];
    EXPECT_TRUE(vb.valid()) << i;
    EXPECT_EQ(vb.get_printable_oid(), "1.3.6") << i;
    EXPECT_EQ(vb.get_syntax(), expected[i].syntax) << i;
    EXPECT_EQ(vb.get_printable_value(), expected[i].printable) << i;
  }
  EXPECT_FALSE(pdu.vbs()[2].has_value());  // a NULL value is no value

  // Everything decoded encodes back to the same bytes.
  std::vector<uint8_t> again;
  // Equality works here because the input uses the shortest form of each length and number. Padded
  // forms, which the decoder also accepts, could not be compared this way.
  ASSERT_TRUE(snmp::encode_community_message(1, message.community, pdu, again));
  EXPECT_EQ(again, bytes);
}

TEST(PduEncoding, EdgeValuesAndEveryPduType) {
  Pdu pdu;
  // The three integers cover both ends of the 32-bit range and a negative number: INT32_MIN and
  // INT32_MAX take four octets each, -1 a single FF.
  pdu.set_request_id(INT32_MIN);
  pdu.set_error_status(INT32_MAX);
  pdu.set_error_index(-1);
  Vb vb(Oid("1.3"));
  vb.set_value(SnmpUInt32(0xFFFFFFFFu));
  pdu += vb;
  // 0xA4 is left out because the v1 trap PDU has other fields than these; RefusesWhatCannotBeSent
  // expects it to fail.
  const uint8_t types[] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA5, 0xA6, 0xA7, 0xA8};
  for (uint8_t type : types) {
    pdu.set_type(type);
    ber::Writer writer;
    ASSERT_TRUE(snmp::encode_pdu(writer, pdu)) << int{type};
    // The first octet is only a placeholder for the type. The length 1D is 29: 6 + 6 + 3 octets
    // for the integers and 14 for the binding list. The value takes five octets because BER
    // integers are signed, and FF FF FF FF without the leading 00 would stand for -1.
    std::vector<uint8_t> expected =
        hex("00 1D 02 04 80 00 00 00 02 04 7F FF FF FF 02 01 FF"
            " 30 0C 30 0A 06 01 2B 42 05 00 FF FF FF FF");
    expected[0] = type;
    EXPECT_EQ(writer.bytes(), expected) << int{type};

    ber::Reader reader(writer.bytes());
    Pdu decoded;
    ASSERT_TRUE(snmp::decode_pdu(reader, decoded));
    // The decoder must consume the whole PDU, leaving the reader right behind it.
    EXPECT_TRUE(reader.at_end());
    EXPECT_EQ(decoded.get_type(), type);
    EXPECT_EQ(decoded.get_request_id(), INT32_MIN);
    EXPECT_EQ(decoded.get_error_status(), INT32_MAX);
    EXPECT_EQ(decoded.get_error_index(), -1);
    EXPECT_EQ(decoded.vbs()[0].get_printable_value(), "4294967295");
  }
}

TEST(PduEncoding, EmptyBindingListAndAbsentValue) {
  Pdu pdu;
  pdu.set_type(pdu_type::kGet);
  pdu.set_request_id(0x12345678);
  ber::Writer writer;
  ASSERT_TRUE(snmp::encode_pdu(writer, pdu));
  // An empty binding list is still written, as 30 00. The length 0E is 14: 6 octets of request-id,
  // 3 + 3 for the two zeros and 2 for the list.
  EXPECT_EQ(writer.bytes(), hex("A0 0E 02 04 12 34 56 78 02 01 00 02 01 00 30 00"));

  pdu += Vb(Oid("1.3.6.1.2.1.1.5.0"));
  // The writer is used again, so the first PDU has to go before the second is compared from its
  // first octet.
  writer.clear();
  ASSERT_TRUE(snmp::encode_pdu(writer, pdu));
  // A binding without a value is sent as NULL (05 00), the form a GET request uses.
  EXPECT_EQ(writer.bytes(), hex("A0 1C 02 04 12 34 56 78 02 01 00 02 01 00 30 0E"
                                " 30 0C 06 08 2B 06 01 02 01 01 05 00 05 00"));
}

TEST(PduEncoding, RefusesWhatCannotBeSent) {
  // Each row has one defect and is otherwise fit to send, so a refusal points to that defect. The
  // lambdas are called on the spot to build a binding inside the initializer.
  const struct {
    const char* name;
    Vb vb;
    uint8_t type;
  } cases[] = {
      {"invalid oid value",
       [] {
         Vb vb(Oid("1.3"));
         // One arc is too few for BER, which packs the first two arcs into one number: 1.3 becomes
         // 1 * 40 + 3 = 43, or 2B.
         vb.set_value(Oid("1"));
         return vb;
       }(),
       0xA3},
      {"ipv6 value",
       [] {
         Vb vb(Oid("1.3"));
         // The SMI IpAddress type holds exactly four octets, so there is no form for an IPv6
         // address under this syntax.
         vb.set_value(IpAddress("::1"));
         return vb;
       }(),
       0xA3},
      {"invalid binding oid",
       [] {
         // The binding gets a proper value but no name, so the missing OID is the only thing to
         // refuse.
         Vb vb;
         vb.set_value(SnmpInt32(1));
         return vb;
       }(),
       0xA3},
      {"unknown syntax",
       [] {
         Vb vb(Oid("1.3"));
         vb.set_value(smi_value(0x01));
         return vb;
       }(),
       0xA3},
      {"no pdu type", Vb(Oid("1.3")), 0},
      {"v1 trap type", Vb(Oid("1.3")), 0xA4},
  };
  for (const auto& c : cases) {
    Pdu pdu;
    pdu.set_type(c.type);
    pdu += c.vb;
    std::vector<uint8_t> out;
    EXPECT_FALSE(snmp::encode_community_message(1, OctetStr("public"), pdu, out)) << c.name;
  }
  std::vector<uint8_t> out;
  // The PDU is one that encodes with version 0 above, which leaves the version number as the
  // reason for the refusal.
  EXPECT_FALSE(snmp::encode_community_message(3, OctetStr("public"), set_sys_name(), out));
  EXPECT_FALSE(snmp::encode_community_message(-1, OctetStr("public"), set_sys_name(), out));
}

// Parts of a v1 message, each already encoded; the builder adds the headers
// with their lengths, so that each case below differs in one part only.
struct MessageParts {
  // The defaults together give kSetSysName. A part holds complete elements, header included, apart
  // from the two tags, which are a single octet each.
  std::string version = "02 01 00";
  std::string community = "04 06 70 75 62 6C 69 63";
  std::string pdu_tag = "A3";
  std::string ids = "02 01 01 02 01 00 02 01 00";
  std::string list_tag = "30";
  std::string name = "06 08 2B 06 01 02 01 01 05 00";
  std::string value = "04 03 4C 61 62";
  // The after_ parts are empty unless a case sets them. Each puts extra octets directly behind the
  // element it names, and all but after_message are counted in the lengths of the elements around
  // them.
  std::string after_binding;
  std::string after_list;
  std::string after_pdu;
  std::string after_message;
};

// Lengths are computed from what was really written, so a replaced part of another size still gets
// correct headers around it. The elements are closed from the inside out, as each length includes
// those of the elements within.
std::vector<uint8_t> build(const MessageParts& parts) {
  auto raw = [](ber::Writer& writer, const std::string& text) {
    const std::vector<uint8_t> bytes = hex(text);
    writer.raw(bytes.data(), bytes.size());
  };
  ber::Writer writer;
  const size_t message = writer.begin(0x30);
  raw(writer, parts.version);
  raw(writer, parts.community);
  // Takes the first octet only, so a tag part must not be empty.
  const size_t pdu = writer.begin(hex(parts.pdu_tag)[0]);
  raw(writer, parts.ids);
  const size_t list = writer.begin(hex(parts.list_tag)[0]);
  const size_t binding = writer.begin(0x30);
  raw(writer, parts.name);
  raw(writer, parts.value);
  // Closing the binding first makes after_binding its neighbour in the list instead of a third
  // element inside it.
  writer.end(binding);
  raw(writer, parts.after_binding);
  writer.end(list);
  raw(writer, parts.after_list);
  writer.end(pdu);
  raw(writer, parts.after_pdu);
  writer.end(message);
  // Written after the message is closed, so these octets lie beyond the message length.
  raw(writer, parts.after_message);
  return writer.bytes();
}

TEST(CommunityMessage, RejectsMalformedMessages) {
  ASSERT_EQ(build(MessageParts()), hex(kSetSysName));  // the builder's default is valid
  // Each case names the part to replace through a pointer to member. Several sit just past a
  // limit: 01 00 00 00 00 is 2^32, one more than Counter32 holds, and 01 followed by eight zero
  // octets is 2^64. A value that claims 4 octets but has 3 would run past its binding, whose
  // length counts the octets really present.
  const struct {
    const char* name;
    std::string MessageParts::*part;
    const char* content;
  } cases[] = {
      {"trailing garbage", &MessageParts::after_message, "00"},
      {"second message", &MessageParts::after_message, kSetSysName},
      {"garbage after the pdu", &MessageParts::after_pdu, "05 00"},
      {"element after the binding list", &MessageParts::after_list, "30 00"},
      {"binding that is no sequence", &MessageParts::after_binding, "05 00"},
      {"version 2", &MessageParts::version, "02 01 02"},
      {"version 3", &MessageParts::version, "02 01 03"},
      {"version wider than 32 bits", &MessageParts::version, "02 05 01 00 00 00 00"},
      {"version missing", &MessageParts::version, ""},
      {"community is no octet string", &MessageParts::community, "02 01 00"},
      {"v1 trap pdu tag", &MessageParts::pdu_tag, "A4"},
      {"unknown pdu tag", &MessageParts::pdu_tag, "A9"},
      {"sequence for a pdu", &MessageParts::pdu_tag, "30"},
      {"error-status too wide", &MessageParts::ids, "02 01 01 02 05 01 00 00 00 00 02 01 00"},
      {"error-index missing", &MessageParts::ids, "02 01 01 02 01 00"},
      {"binding list is a set", &MessageParts::list_tag, "31"},
      {"name is no oid", &MessageParts::name, "04 01 2B"},
      {"name is a bad oid", &MessageParts::name, "06 02 2B 80"},
      {"constructed value", &MessageParts::value, "30 00"},
      {"value of a pdu tag", &MessageParts::value, "A2 00"},
      {"constructed application value", &MessageParts::value, "64 00"},
      {"universal value tag 0x01", &MessageParts::value, "01 01 FF"},
      {"value missing", &MessageParts::value, ""},
      {"two values", &MessageParts::value, "05 00 05 00"},
      {"null with content", &MessageParts::value, "05 01 00"},
      {"IpAddress of 3 octets", &MessageParts::value, "40 03 0A 00 01"},
      {"IpAddress of 16 octets", &MessageParts::value,
       "40 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01"},
      {"Counter32 above 32 bits", &MessageParts::value, "41 05 01 00 00 00 00"},
      {"TimeTicks of 6 octets", &MessageParts::value, "43 06 00 00 00 00 00 01"},
      {"Counter64 above 64 bits", &MessageParts::value, "46 09 01 00 00 00 00 00 00 00 00"},
      {"INTEGER above 64 bits", &MessageParts::value, "02 09 01 00 00 00 00 00 00 00 00"},
      {"value length past the binding", &MessageParts::value, "04 04 4C 61 62"},
      {"value of indefinite length", &MessageParts::value, "04 80 4C 61 62 00 00"},
  };
  for (const auto& c : cases) {
    MessageParts parts;
    parts.*c.part = c.content;
    const std::vector<uint8_t> bytes = build(parts);
    snmp::CommunityMessage message;
    EXPECT_FALSE(snmp::decode_community_message(bytes.data(), bytes.size(), message)) << c.name;
  }
  // Headers whose lengths disagree with what follows.
  const std::string set = kSetSysName;
  // substr(5) drops the text "30 29" but keeps the space after it, so a new header can be put in
  // front. The true content length is 29, or 41 octets; 2A claims one more and 28 one less. The
  // five-octet length field also says 41 and is refused for its size alone.
  const std::string bad_headers[] = {
      "",
      "30 2A" + set.substr(5),                 // message length past the end
      "30 28" + set.substr(5),                 // message shorter than its content
      "30 80" + set.substr(5) + " 00 00",      // indefinite message length
      "30 85 00 00 00 00 29" + set.substr(5),  // length field of 5 octets
      "31" + set.substr(2),                    // message is no sequence
  };
  for (const std::string& text : bad_headers) {
    const std::vector<uint8_t> bytes = hex(text);
    snmp::CommunityMessage message;
    EXPECT_FALSE(snmp::decode_community_message(bytes.data(), bytes.size(), message)) << text;
  }
}

// A Response as embedded agents write it: the request-id and the values in
// longer forms than needed, and types the engine does not model.
TEST(CommunityMessage, ReadsTheLenientFormsDevicesSend) {
  // Rows that replace the value check how it is read. 42 04 FF FF FF FE has its top bit set and no
  // leading 00, yet must give 4294967294 and not a negative number; in the same way 43 01 80 is
  // 128. Unknown tags keep their syntax and raw octets, printed like a string. Content behind
  // noSuchObject is accepted but not shown.
  const struct {
    const char* name;
    std::string MessageParts::*part;
    std::string content;
    uint8_t syntax;
    const char* printable;
  } cases[] = {
      {"request-id non-minimal", &MessageParts::ids, "02 02 00 01 02 01 00 02 01 00", 0x04, "Lab"},
      {"INTEGER non-minimal", &MessageParts::value, "02 02 00 05", 0x02, "5"},
      {"INTEGER of 5 octets", &MessageParts::value, "02 05 00 FF FF FF FF", 0x02, "4294967295"},
      {"Gauge32 top bit, no zero", &MessageParts::value, "42 04 FF FF FF FE", 0x42, "4294967294"},
      {"TimeTicks top bit", &MessageParts::value, "43 01 80", 0x43, "128"},
      {"length in long form", &MessageParts::value, "04 81 02 6F 6B", 0x04, "ok"},
      {"NsapAddress", &MessageParts::value, "45 02 47 00", 0x45, "47 00"},
      {"UInteger32", &MessageParts::value, "47 01 07", 0x47, "07"},
      {"an unknown application tag", &MessageParts::value, "5E 03 61 62 63", 0x5E, "abc"},
      {"an unknown context tag", &MessageParts::value, "9E 00", 0x9E, ""},
      {"noSuchObject with content", &MessageParts::value, "80 01 00", 0x80, ""},
  };
  for (const auto& c : cases) {
    MessageParts parts;
    parts.*c.part = c.content;
    const std::vector<uint8_t> bytes = build(parts);
    snmp::CommunityMessage message;
    // Fatal, like the count check after it, because the first binding is accessed below.
    ASSERT_TRUE(snmp::decode_community_message(bytes.data(), bytes.size(), message)) << c.name;
    ASSERT_EQ(message.pdu.get_vb_count(), 1) << c.name;
    EXPECT_EQ(message.pdu.vbs()[0].get_syntax(), c.syntax) << c.name;
    EXPECT_EQ(message.pdu.vbs()[0].get_printable_value(), c.printable) << c.name;
  }
}

TEST(CommunityMessage, EveryTruncationIsRejected) {
  const std::vector<uint8_t> bytes = hex(kSetSysName);
  // Runs from no octets at all up to 42 of the 43. The complete message is left out, since it
  // would decode.
  for (size_t length = 0; length < bytes.size(); ++length) {
    // A copy of exactly `length` octets, so that reading past it is caught.
    const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
    snmp::CommunityMessage message;
    EXPECT_FALSE(snmp::decode_community_message(prefix.data(), prefix.size(), message)) << length;
  }
}

TEST(CommunityMessage, SurvivesEveryOctetValueAtEveryPosition) {
  const std::vector<uint8_t> bytes = hex(kSetSysName);
  size_t accepted = 0;
  for (size_t position = 0; position < bytes.size(); ++position) {
    // An int counter is needed: a uint8_t would wrap from 255 to 0 and the loop would never end.
    for (int octet = 0; octet < 256; ++octet) {
      std::vector<uint8_t> mutated = bytes;
      mutated[position] = static_cast<uint8_t>(octet);
      snmp::CommunityMessage message;
      // Refusing a changed message is a correct outcome, so there is no else branch. What is
      // tested is that the decoder returns in all 43 * 256 = 11008 runs and that accepted messages
      // can be encoded.
      if (snmp::decode_community_message(mutated.data(), mutated.size(), message)) {
        ++accepted;
        std::vector<uint8_t> again;  // what decodes is a message we can write again
        EXPECT_TRUE(
            snmp::encode_community_message(message.version, message.community, message.pdu, again));
      }
    }
  }
  // Each position is once given the octet it already had, which alone accounts for 43 accepted
  // messages. Only a higher count shows that some really changed message was decoded.
  EXPECT_GT(accepted, bytes.size());  // content octets may change freely
}

}  // namespace
