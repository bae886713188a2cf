// What the privacy protocols share: the chaining modes over a block cipher,
// the DES-style salted protocols, and the table of protocols.
#include "snmp/privacy_protocol.h"

#include <nettle/cbc.h>
#include <nettle/cfb.h>
#include <nettle/memxor.h>

#include <cstring>

#include "snmp/crypto_internal.h"
#include "snmp/privacy_internal.h"

namespace snmp {

// Writes the low `octets` octets, most significant first; the cast cuts off the higher ones, so
// 0x0500000007 in 4 octets gives 00 00 00 07. `octets` must not exceed 8, or the shift would reach
// the width of the value.
void put_big_endian(uint64_t value, size_t octets, uint8_t* out) {
  for (size_t index = 0; index < octets; ++index) {
    out[index] = static_cast<uint8_t>(value >> (8 * (octets - 1 - index)));
  }
}

// The chaining updates `iv` in place, so callers pass a copy they can lose. CFB keeps the length;
// CBC pads with zeros to whole blocks.
void encrypt_chained(const BlockCipher& cipher, Chaining chaining, uint8_t* iv,
                     const uint8_t* in, size_t length, Bytes& out) {
  if (chaining == Chaining::kCfb) {
    out.resize(length);
    cfb_encrypt(cipher.context, cipher.encrypt, cipher.block_size, iv, length, out.data(), in);
    return;
  }
  // Rounds up: 13 octets in blocks of 8 give (13 + 7) / 8 = 2 blocks, so 3 zeros follow the data,
  // while 16 octets get none.
  const size_t blocks = (length + cipher.block_size - 1) / cipher.block_size;
  out.assign(blocks * cipher.block_size, 0);
  // memcpy must not be given a null pointer even for zero octets, and an empty vector may have
  // one.
  if (length != 0) std::memcpy(out.data(), in, length);
  cbc_encrypt(cipher.context, cipher.encrypt, cipher.block_size, iv, out.size(), out.data(),
              out.data());
}

bool decrypt_chained(const BlockCipher& cipher, Chaining chaining, uint8_t* iv,
                     const uint8_t* in, size_t length, Bytes& out) {
  // Refused before `out` is touched. Zeros that padded the last block stay in the decrypted
  // octets.
  if (chaining == Chaining::kCbc && length % cipher.block_size != 0) return false;
  out.resize(length);
  if (chaining == Chaining::kCfb) {
    // CFB runs the block cipher forwards in both directions, hence cipher.encrypt.
    cfb_decrypt(cipher.context, cipher.encrypt, cipher.block_size, iv, length, out.data(), in);
  } else {
    cbc_decrypt(cipher.context, cipher.decrypt, cipher.block_size, iv, length, out.data(), in);
  }
  return true;
}

// The IV is the key's pre-IV XORed with the parameters: 4 octets of boots, then the low 32 bits of
// the salt. The same key, boots and salt would therefore give the same IV again.
bool DesStylePrivacyProtocol::encrypt(const Bytes& key, const PrivacyContext& context,
                                      uint64_t salt, const uint8_t* plaintext, size_t length,
                                      Bytes& ciphertext,
                                      uint8_t privacy_parameters[kPrivParamsLength]) const {
  if (key.size() != key_length()) return false;
  DesStyleCipherState state;
  // Declared after the state, so it is destroyed first, while the state still exists.
  WipeOnExit<DesStyleCipherState> wipe_state(state);
  const BlockCipher cipher = key_cipher(key.data(), state);
  put_big_endian(context.engine_boots, 4, privacy_parameters);
  put_big_endian(static_cast<uint32_t>(salt), 4, privacy_parameters + 4);
  uint8_t iv[kPrivParamsLength];
  memxor3(iv, pre_iv(key), privacy_parameters, kPrivParamsLength);
  encrypt_chained(cipher, chaining(), iv, plaintext, length, ciphertext);
  wipe_memory(iv, sizeof iv);
  return true;
}

// The IV comes from the received parameters, not from the context.
bool DesStylePrivacyProtocol::decrypt(const Bytes& key, const PrivacyContext&,
                                      const uint8_t* privacy_parameters,
                                      size_t privacy_parameters_length,
                                      const uint8_t* ciphertext, size_t length,
                                      Bytes& plaintext) const {
  if (key.size() != key_length() || privacy_parameters_length != kPrivParamsLength) {
    return false;
  }
  DesStyleCipherState state;
  WipeOnExit<DesStyleCipherState> wipe_state(state);
  const BlockCipher cipher = key_cipher(key.data(), state);
  uint8_t iv[kPrivParamsLength];
  memxor3(iv, pre_iv(key), privacy_parameters, kPrivParamsLength);
  const bool decrypted = decrypt_chained(cipher, chaining(), iv, ciphertext, length, plaintext);
  wipe_memory(iv, sizeof iv);
  return decrypted;
}

// A key shorter than `length` is copied whole, so the result can be shorter than asked.
Bytes leading_octets(const Bytes& key, size_t length) {
  return Bytes(key.begin(), key.size() > length ? key.begin() + length : key.end());
}

// nullptr when no protocol has the code.
const PrivacyProtocol* find_privacy_protocol(int code) {
  static const PrivacyProtocol* const kProtocols[] = {
      &des_privacy_protocol(),    &triple_des_privacy_protocol(), &aes128_privacy_protocol(),
      &aes192_privacy_protocol(), &aes256_privacy_protocol(),     &idea_privacy_protocol(),
  };
  for (const PrivacyProtocol* protocol : kProtocols) {
    if (protocol->code() == code) return protocol;
  }
  return nullptr;
}

}  // namespace snmp
