// The IDEA block cipher: the published block vector, and the multiplication
// modulo 2^16 + 1 against plain modular arithmetic.
#include "snmp/crypto/idea.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "snmp/value/octet_str.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes hex(const char* text) { return OctetStr::from_hex_string(text).bytes(); }

TEST(Idea, EncryptsThePublishedBlockVector) {
  const Bytes key = hex("00010002000300040005000600070008");
  snmp::IdeaCipher cipher;
  cipher.set_key(key.data());
  // Two copies of the block, the second encrypted in place.
  Bytes blocks = hex("0000000100020003 0000000100020003");
  Bytes out(8);
  cipher.encrypt(8, out.data(), blocks.data());
  EXPECT_EQ(out, hex("11fbed2b01986de5"));
  cipher.encrypt(16, blocks.data(), blocks.data());
  EXPECT_EQ(blocks, hex("11fbed2b01986de5 11fbed2b01986de5"));
}

uint16_t reference_multiply(uint16_t a, uint16_t b) {
  const uint64_t x = a == 0 ? 0x10000 : a;
  const uint64_t y = b == 0 ? 0x10000 : b;
  return static_cast<uint16_t>(x * y % 0x10001);  // 2^16 comes out as 0
}

TEST(Idea, MultiplicationModuloTwoToTheSixteenPlusOne) {
  // Every first factor against the edge values and a spread of others.
  const uint16_t second_factors[] = {0,      1,      2,      0x00FF, 0x0100, 0x7FFF,
                                     0x8000, 0x8001, 0xFFFE, 0xFFFF, 0x1234, 0xBEEF};
  for (uint32_t a = 0; a <= 0xFFFF; ++a) {
    for (uint16_t b : second_factors) {
      const uint16_t first = static_cast<uint16_t>(a);
      ASSERT_EQ(snmp::idea_multiply(first, b), reference_multiply(first, b))
          << std::hex << a << " * " << b;
      ASSERT_EQ(snmp::idea_multiply(b, first), reference_multiply(first, b))
          << std::hex << b << " * " << a;
    }
  }
}

}  // namespace
