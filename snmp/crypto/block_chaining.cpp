/*
 * Runs a cipher's block function through nettle's CBC or CFB and sizes the output to match. Both
 * modes change iv in place, so the caller passes a copy it can lose.
 */
#include "snmp/crypto/block_chaining.h"

#include <nettle/cbc.h>
#include <nettle/cfb.h>

#include <cstring>

namespace snmp {

void encrypt_chained(const BlockCipher& cipher, Chaining chaining, uint8_t* iv, const uint8_t* in,
                     size_t length, Bytes& out) {
  if (chaining == Chaining::kCfb) {
    out.resize(length);
    cfb_encrypt(cipher.context, cipher.encrypt, cipher.block_size, iv, length, out.data(), in);
    return;
  }
  // Rounds up to whole blocks: 20 octets with 8-octet blocks give 27 / 8 = 3 blocks, and the last
  // 4 of the 24 octets stay zero as padding.
  const size_t blocks = (length + cipher.block_size - 1) / cipher.block_size;
  out.assign(blocks * cipher.block_size, 0);
  if (length != 0) std::memcpy(out.data(), in, length);
  cbc_encrypt(cipher.context, cipher.encrypt, cipher.block_size, iv, out.size(), out.data(),
              out.data());
}

bool decrypt_chained(const BlockCipher& cipher, Chaining chaining, uint8_t* iv, const uint8_t* in,
                     size_t length, Bytes& out) {
  if (chaining == Chaining::kCbc && length % cipher.block_size != 0) return false;
  out.resize(length);
  if (chaining == Chaining::kCfb) {
    // CFB uses the encrypt function in both directions.
    cfb_decrypt(cipher.context, cipher.encrypt, cipher.block_size, iv, length, out.data(), in);
  } else {
    cbc_decrypt(cipher.context, cipher.decrypt, cipher.block_size, iv, length, out.data(), in);
  }
  return true;
}

}  // namespace snmp
