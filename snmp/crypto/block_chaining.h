// The chaining modes the privacy protocols run a block cipher in, over the
// crypto library's CBC and CFB.
#pragma once

#include <nettle/nettle-types.h>

#include <cstddef>
#include <cstdint>

#include "snmp/crypto/secure_memory.h"

namespace snmp {

// A keyed block cipher as the chaining modes see it.
struct BlockCipher {
  const void* context;
  nettle_cipher_func* encrypt;
  nettle_cipher_func* decrypt;  // nullptr for a cipher used in CFB only
  size_t block_size;
};

enum class Chaining {
  kCbc,  // the plaintext padded with zeros to whole blocks
  kCfb,  // feedback of a whole block; no padding, a last partial block allowed
};

// Encrypts `length` octets into `out`; `iv` is used up.
void encrypt_chained(const BlockCipher& cipher, Chaining chaining, uint8_t* iv, const uint8_t* in,
                     size_t length, Bytes& out);
// Decrypts `length` octets into `out`; `iv` is used up. False when CBC is
// given a length that is not whole blocks.
bool decrypt_chained(const BlockCipher& cipher, Chaining chaining, uint8_t* iv, const uint8_t* in,
                     size_t length, Bytes& out);

}  // namespace snmp
