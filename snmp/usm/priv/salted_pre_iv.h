// The privacy protocols with a salted pre-IV - DES, 3DES-EDE and IDEA: the
// part of the key after the cipher's key is the pre-IV, and the IV is the
// pre-IV XOR the salt.
#pragma once

#include <nettle/des.h>

#include <cstddef>
#include <cstdint>

#include "snmp/crypto/block_chaining.h"
#include "snmp/crypto/idea.h"
#include "snmp/usm/priv/privacy_protocol.h"

namespace snmp {

// Room for the keyed state of any of these ciphers.
union PreIvCipherState {
  des_ctx des;
  des3_ctx des3;
  IdeaCipher idea;
};

// These protocols salt their IV the same way:
// the salt, which is also the msgPrivacyParameters, is the engine boots
// (big-endian) then the low 32 bits of the caller's salt value (big-endian),
// and the IV is the pre-IV XOR the salt. The pre-IV is the last 8 octets of
// the key, which begins with the cipher's key (for IDEA the two overlap).
class SaltedPreIvPrivacyProtocol : public PrivacyProtocol {
 public:
  // False when the key is not key_length() octets.
  bool encrypt(const Bytes& key, const PrivacyContext& context, uint64_t salt,
               const uint8_t* plaintext, size_t length, Bytes& ciphertext,
               uint8_t privacy_parameters[kPrivParamsLength]) const final;
  // Also false when the parameters are not 8 octets or CBC gets a partial block.
  bool decrypt(const Bytes& key, const PrivacyContext& context, const uint8_t* privacy_parameters,
               size_t privacy_parameters_length, const uint8_t* ciphertext, size_t length,
               Bytes& plaintext) const final;

 protected:
  virtual Chaining chaining() const = 0;
  // Keys the cipher with the leading octets of `key` and describes it.
  virtual BlockCipher key_cipher(const uint8_t* key, PreIvCipherState& state) const = 0;

 private:
  static const uint8_t* pre_iv(const Bytes& key) {
    return key.data() + key.size() - kPrivParamsLength;
  }
};

}  // namespace snmp
