// The IDEA block cipher (64-bit blocks, 128-bit key), encryption direction
// only: the privacy protocol runs it in CFB mode, which never decrypts.
// A plain value type, so that it can sit in a union of cipher states.
#pragma once

#include <cstddef>
#include <cstdint>

namespace snmp {

class IdeaCipher {
 public:
  static constexpr size_t kKeyLength = 16;
  static constexpr size_t kBlockLength = 8;

  // Expands the 16-octet key into the 52 encryption subkeys.
  void set_key(const uint8_t* key);
  // Encrypts whole blocks; `length` is a multiple of 8, dst may equal src.
  void encrypt(size_t length, uint8_t* dst, const uint8_t* src) const;
  // The same with the signature of a block function for the chaining modes.
  static void encrypt_blocks(const void* cipher, size_t length, uint8_t* dst, const uint8_t* src);

 private:
  static constexpr int kRounds = 8;
  static constexpr int kSubkeyCount = 6 * kRounds + 4;

  void encrypt_block(const uint8_t* in, uint8_t* out) const;

  uint16_t m_subkeys[kSubkeyCount];
};

// Multiplication modulo 2^16 + 1, where the word 0 stands for 2^16.
// Free of branches on the values, so it takes the same time for all of them.
uint16_t idea_multiply(uint16_t a, uint16_t b);

}  // namespace snmp
