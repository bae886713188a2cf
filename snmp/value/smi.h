// SMI syntax tags and the two integer value classes.
#pragma once

#include <cstdint>

namespace smi {
// These are whole BER identifier octets, class bits included, so they compare directly with a tag
// byte.
inline constexpr uint8_t kInteger = 0x02;
inline constexpr uint8_t kBits = 0x03;
inline constexpr uint8_t kOctetString = 0x04;
inline constexpr uint8_t kNull = 0x05;
inline constexpr uint8_t kOid = 0x06;
inline constexpr uint8_t kSequence = 0x30;
// Application class: 0x40 plus the tag number, so Counter64 with number 6 is 0x46.
inline constexpr uint8_t kIpAddress = 0x40;
inline constexpr uint8_t kCounter32 = 0x41;
inline constexpr uint8_t kGauge32 = 0x42;  // also Unsigned32
inline constexpr uint8_t kTimeTicks = 0x43;
inline constexpr uint8_t kOpaque = 0x44;
inline constexpr uint8_t kCounter64 = 0x46;
// Exception values in a variable binding (content always empty).
inline constexpr uint8_t kNoSuchObject = 0x80;
inline constexpr uint8_t kNoSuchInstance = 0x81;
inline constexpr uint8_t kEndOfMibView = 0x82;
}  // namespace smi

namespace pdu_type {
// Context class, constructed: 0xA0 plus the PDU number, so GetBulk with number 5 is 0xA5. The
// number 4, left out here, is the SNMPv1 Trap.
inline constexpr uint8_t kGet = 0xA0;
inline constexpr uint8_t kGetNext = 0xA1;
inline constexpr uint8_t kResponse = 0xA2;
inline constexpr uint8_t kSet = 0xA3;
inline constexpr uint8_t kGetBulk = 0xA5;
inline constexpr uint8_t kInform = 0xA6;
inline constexpr uint8_t kTrapV2 = 0xA7;
inline constexpr uint8_t kReport = 0xA8;
}  // namespace pdu_type

class SnmpInt32 {
 public:
  SnmpInt32(int32_t value = 0) : m_value(value) {}
  int32_t value() const { return m_value; }
  operator int32_t() const { return m_value; }

 private:
  int32_t m_value;
};

// A class apart from SnmpInt32, so that the argument's type picks the tag in Vb::set_value: 0x42
// for this one, 0x02 for the other.
class SnmpUInt32 {  // Unsigned32 / Gauge32 (tag 0x42)
 public:
  SnmpUInt32(uint32_t value = 0) : m_value(value) {}
  uint32_t value() const { return m_value; }
  operator uint32_t() const { return m_value; }

 private:
  uint32_t m_value;
};
