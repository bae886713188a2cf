/*
 * Encrypts and decrypts for the ciphers whose IV is a pre-IV XORed with the transmitted salt. Both
 * directions check lengths, have the subclass key the cipher through key_cipher, build the IV and
 * run the chaining mode that the subclass names. The keyed state and the IV are wiped before
 * returning.
 */
#include "snmp/usm/priv/salted_pre_iv.h"

#include <nettle/memxor.h>

#include "snmp/crypto/big_endian.h"

namespace snmp {

bool SaltedPreIvPrivacyProtocol::encrypt(const Bytes& key, const PrivacyContext& context,
                                         uint64_t salt, const uint8_t* plaintext, size_t length,
                                         Bytes& ciphertext,
                                         uint8_t privacy_parameters[kPrivParamsLength]) const {
  // Also guards pre_iv, which counts 8 octets back from the key's end: octets 8-15 of a 16-octet
  // DES key, 24-31 of a 32-octet 3DES key.
  if (key.size() != key_length()) return false;
  PreIvCipherState state;
  WipeOnExit<PreIvCipherState> wipe_state(state);
  const BlockCipher cipher = key_cipher(key.data(), state);
  put_big_endian(context.engine_boots, 4, privacy_parameters);
  // The cast drops the high half: salt 0x100000002 is sent as 00000002. Under the same boots and
  // key, salts that differ only in the high half would therefore repeat an IV.
  put_big_endian(static_cast<uint32_t>(salt), 4, privacy_parameters + 4);
  uint8_t iv[kPrivParamsLength];
  memxor3(iv, pre_iv(key), privacy_parameters, kPrivParamsLength);
  encrypt_chained(cipher, chaining(), iv, plaintext, length, ciphertext);
  wipe_memory(iv, sizeof iv);
  return true;
}

// The context goes unused because the sender's boots arrive inside privacy_parameters.
bool SaltedPreIvPrivacyProtocol::decrypt(const Bytes& key, const PrivacyContext&,
                                         const uint8_t* privacy_parameters,
                                         size_t privacy_parameters_length,
                                         const uint8_t* ciphertext, size_t length,
                                         Bytes& plaintext) const {
  if (key.size() != key_length() || privacy_parameters_length != kPrivParamsLength) {
    return false;
  }
  PreIvCipherState state;
  WipeOnExit<PreIvCipherState> wipe_state(state);
  const BlockCipher cipher = key_cipher(key.data(), state);
  uint8_t iv[kPrivParamsLength];
  memxor3(iv, pre_iv(key), privacy_parameters, kPrivParamsLength);
  // The result is kept in a variable so that the IV is wiped on failure as well.
  const bool decrypted = decrypt_chained(cipher, chaining(), iv, ciphertext, length, plaintext);
  wipe_memory(iv, sizeof iv);
  return decrypted;
}

}  // namespace snmp
