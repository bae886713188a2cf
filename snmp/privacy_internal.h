// Helpers shared by the privacy protocols: the block chaining modes, the
// DES-style salted protocols, and the protocol instances behind the look-up table.
#pragma once

#include <nettle/des.h>
#include <nettle/nettle-types.h>

#include <cstddef>
#include <cstdint>

#include "snmp/idea.h"
#include "snmp/privacy_protocol.h"

namespace snmp {

// The protocol instances, one per file; find_privacy_protocol lists them.
const PrivacyProtocol& des_privacy_protocol();
const PrivacyProtocol& triple_des_privacy_protocol();
const PrivacyProtocol& aes128_privacy_protocol();
const PrivacyProtocol& aes192_privacy_protocol();
const PrivacyProtocol& aes256_privacy_protocol();
const PrivacyProtocol& idea_privacy_protocol();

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
void encrypt_chained(const BlockCipher& cipher, Chaining chaining, uint8_t* iv,
                     const uint8_t* in, size_t length, Bytes& out);
// Decrypts `length` octets into `out`; `iv` is used up. False when CBC is
// given a length that is not whole blocks.
bool decrypt_chained(const BlockCipher& cipher, Chaining chaining, uint8_t* iv,
                     const uint8_t* in, size_t length, Bytes& out);

// Room for the keyed state of any DES-like cipher.
union DesStyleCipherState {
  des_ctx des;
  des3_ctx des3;
  IdeaCipher idea;
};

// The DES-like protocols (DES, 3DES-EDE, IDEA) salt their IV the same way:
// the salt, which is also the msgPrivacyParameters, is the engine boots
// (big-endian) then the low 32 bits of the caller's salt value (big-endian),
// and the IV is the pre-IV XOR the salt. The pre-IV is the last 8 octets of
// the key, which begins with the cipher's key (for IDEA the two overlap).
class DesStylePrivacyProtocol : public PrivacyProtocol {
 public:
  // False when the key is not key_length() octets.
  bool encrypt(const Bytes& key, const PrivacyContext& context, uint64_t salt,
               const uint8_t* plaintext, size_t length, Bytes& ciphertext,
               uint8_t privacy_parameters[kPrivParamsLength]) const final;
  // Also false when the parameters are not 8 octets or CBC gets a partial block.
  bool decrypt(const Bytes& key, const PrivacyContext& context,
               const uint8_t* privacy_parameters, size_t privacy_parameters_length,
               const uint8_t* ciphertext, size_t length, Bytes& plaintext) const final;

 protected:
  virtual Chaining chaining() const = 0;
  // Keys the cipher with the leading octets of `key` and describes it.
  virtual BlockCipher key_cipher(const uint8_t* key, DesStyleCipherState& state) const = 0;

 private:
  static const uint8_t* pre_iv(const Bytes& key) {
    return key.data() + key.size() - kPrivParamsLength;
  }
};

// Writes the low `octets` octets of value, most significant first.
void put_big_endian(uint64_t value, size_t octets, uint8_t* out);

// The leading `length` octets of a key (all of it when shorter).
Bytes leading_octets(const Bytes& key, size_t length);

}  // namespace snmp
