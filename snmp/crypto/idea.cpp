// IDEA: eight rounds of multiplication modulo 2^16 + 1, addition modulo 2^16
// and exclusive or on four 16-bit words, then an output transformation.
#include "snmp/crypto/idea.h"

namespace snmp {
namespace {

uint16_t add(uint16_t a, uint16_t b) { return static_cast<uint16_t>(a + b); }

uint16_t read_word(const uint8_t* in) { return static_cast<uint16_t>(in[0] << 8 | in[1]); }

void write_word(uint16_t word, uint8_t* out) {
  out[0] = static_cast<uint8_t>(word >> 8);
  out[1] = static_cast<uint8_t>(word);
}

uint64_t read_big_endian_64(const uint8_t* in) {
  uint64_t value = 0;
  for (int index = 0; index < 8; ++index) value = value << 8 | in[index];
  return value;
}

}  // namespace

uint16_t idea_multiply(uint16_t a, uint16_t b) {
  // With both factors non-zero, x * y mod (2^16 + 1) is low - high (plus
  // 2^16 + 1 when that goes negative), low and high the halves of the product.
  const uint32_t product = static_cast<uint32_t>(a) * b;
  const uint32_t low = product & 0xFFFF;
  const uint32_t high = product >> 16;
  const uint32_t nonzero_result = low - high + (low < high);
  // A zero factor stands for 2^16 = -1: the result is 1 - a - b.
  const uint32_t zero_result = 1u - a - b;
  const uint32_t zero_mask = 0u - static_cast<uint32_t>(product == 0);
  return static_cast<uint16_t>((nonzero_result & ~zero_mask) | (zero_result & zero_mask));
}

void IdeaCipher::set_key(const uint8_t* key) {
  // The subkeys are the key's eight words, then again after each rotation of
  // the 128-bit key by 25 bits to the left.
  uint64_t high = read_big_endian_64(key);
  uint64_t low = read_big_endian_64(key + 8);
  for (int index = 0; index < kSubkeyCount; ++index) {
    const int word = index % 8;
    if (index != 0 && word == 0) {
      const uint64_t rotated_high = high << 25 | low >> 39;
      low = low << 25 | high >> 39;
      high = rotated_high;
    }
    const uint64_t half = word < 4 ? high : low;
    m_subkeys[index] = static_cast<uint16_t>(half >> (48 - 16 * (word % 4)));
  }
}

void IdeaCipher::encrypt_block(const uint8_t* in, uint8_t* out) const {
  uint16_t x1 = read_word(in), x2 = read_word(in + 2), x3 = read_word(in + 4),
           x4 = read_word(in + 6);
  const uint16_t* key = m_subkeys;
  for (int round = 0; round < kRounds; ++round, key += 6) {
    x1 = idea_multiply(x1, key[0]);
    x2 = add(x2, key[1]);
    x3 = add(x3, key[2]);
    x4 = idea_multiply(x4, key[3]);
    // The multiply-add structure mixes the two xor-ed halves.
    const uint16_t left = idea_multiply(x1 ^ x3, key[4]);
    const uint16_t right = idea_multiply(add(x2 ^ x4, left), key[5]);
    const uint16_t mixed_left = add(left, right);
    x1 ^= right;
    x4 ^= mixed_left;
    // The inner words change places as they take the mix.
    const uint16_t next_x2 = x3 ^ right;
    x3 = x2 ^ mixed_left;
    x2 = next_x2;
  }
  // The output transformation undoes the last exchange of the inner words.
  write_word(idea_multiply(x1, key[0]), out);
  write_word(add(x3, key[1]), out + 2);
  write_word(add(x2, key[2]), out + 4);
  write_word(idea_multiply(x4, key[3]), out + 6);
}

void IdeaCipher::encrypt(size_t length, uint8_t* dst, const uint8_t* src) const {
  for (size_t offset = 0; offset + kBlockLength <= length; offset += kBlockLength) {
    encrypt_block(src + offset, dst + offset);
  }
}

void IdeaCipher::encrypt_blocks(const void* cipher, size_t length, uint8_t* dst,
                                const uint8_t* src) {
  static_cast<const IdeaCipher*>(cipher)->encrypt(length, dst, src);
}

}  // namespace snmp
