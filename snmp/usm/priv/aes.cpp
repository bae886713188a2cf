// AES privacy in CFB-128 (RFC 3826 for AES-128; AES-192 and AES-256 extend
// a short localised key by hashing it or by localising it again). The IV is the engine boots and
// time (big-endian) then the 64-bit salt, which is also the msgPrivacyParameters.
#include <nettle/aes.h>
#include <nettle/nettle-meta.h>

#include <algorithm>

#include "snmp/crypto/big_endian.h"
#include "snmp/crypto/block_chaining.h"
#include "snmp/crypto/secure_memory.h"
#include "snmp/usm/priv/key_extension.h"
#include "snmp/usm/priv/privacy_table.h"

namespace snmp {
namespace {

// Room for the keyed state of any AES key size.
union AesState {
  aes128_ctx aes128;
  aes192_ctx aes192;
  aes256_ctx aes256;
};

// How make_key lengthens a localised key that is shorter than the cipher's key; a key that is long
// enough is cut the same way under either rule.
enum class KeyExtension { kByHashing, kByLocalising };

// One class serves all AES variants: the nettle descriptor sets the key size and block function,
// and the extension rule tells apart variants of equal key size. Objects hold no per-message
// state, since run keeps the keyed cipher and the IV on its own stack.
class AesPrivacyProtocol final : public PrivacyProtocol {
 public:
  AesPrivacyProtocol(int code, const char* name, const nettle_cipher& algorithm,
                     KeyExtension extension = KeyExtension::kByHashing)
      : m_code(code), m_name(name), m_algorithm(algorithm), m_extension(extension) {}

  int code() const override { return m_code; }
  const char* name() const override { return m_name; }
  size_t key_length() const override { return m_algorithm.key_size; }

  Bytes make_key(const AuthProtocol& auth, const Bytes& localized_key, const uint8_t* engine_id,
                 size_t engine_id_length) const override {
    if (m_extension == KeyExtension::kByLocalising) {
      return extend_key_by_localizing(auth, localized_key, engine_id, engine_id_length,
                                      key_length());
    }
    return extend_key_by_hashing(auth, localized_key, key_length());
  }

  bool encrypt(const Bytes& key, const PrivacyContext& context, uint64_t salt,
               const uint8_t* plaintext, size_t length, Bytes& ciphertext,
               uint8_t privacy_parameters[kPrivParamsLength]) const override {
    // set_encrypt_key takes a bare pointer and reads key_size octets from it, so a shorter key
    // would be read past its end.
    if (key.size() != key_length()) return false;
    // The salt must be written before run is called, because run copies it from privacy_parameters
    // into the IV.
    put_big_endian(salt, kPrivParamsLength, privacy_parameters);
    run(key, context, privacy_parameters, [&](const BlockCipher& cipher, uint8_t* iv) {
      encrypt_chained(cipher, Chaining::kCfb, iv, plaintext, length, ciphertext);
    });
    return true;
  }

  bool decrypt(const Bytes& key, const PrivacyContext& context, const uint8_t* privacy_parameters,
               size_t privacy_parameters_length, const uint8_t* ciphertext, size_t length,
               Bytes& plaintext) const override {
    // run copies exactly 8 octets of parameters into the IV, so any other received length is
    // refused before they are read.
    if (key.size() != key_length() || privacy_parameters_length != kPrivParamsLength) {
      return false;
    }
    run(key, context, privacy_parameters, [&](const BlockCipher& cipher, uint8_t* iv) {
      decrypt_chained(cipher, Chaining::kCfb, iv, ciphertext, length, plaintext);
    });
    return true;
  }

 private:
  // Keys the cipher, builds the IV and hands both to `chain`; wipes them after.
  template <typename Chain>
  void run(const Bytes& key, const PrivacyContext& context, const uint8_t* privacy_parameters,
           Chain chain) const {
    AesState state;
    // Set up before the key schedule is written, so that the state is wiped on every way out of
    // the scope, an exception from chain included.
    WipeOnExit<AesState> wipe_state(state);
    // The encryption key schedule serves decrypt as well: CFB runs the block cipher forwards in
    // both directions and XORs its output with the data. That is also why the BlockCipher below
    // has nullptr for its decrypt function.
    m_algorithm.set_encrypt_key(&state, key.data());
    uint8_t iv[AES_BLOCK_SIZE];
    // Boots fill octets 0-3, time 4-7 and the salt 8-15. Boots 1, time 2 and salt 3 give 00000001
    // 00000002 0000000000000003 in hex. Both sides must use the same boots and time, or the first
    // block already decrypts to garbage.
    put_big_endian(context.engine_boots, 4, iv);
    put_big_endian(context.engine_time, 4, iv + 4);
    std::copy(privacy_parameters, privacy_parameters + kPrivParamsLength, iv + 8);
    chain(BlockCipher{&state, m_algorithm.encrypt, nullptr, AES_BLOCK_SIZE}, iv);
    wipe_memory(iv, sizeof iv);
  }

  int m_code;
  const char* m_name;
  const nettle_cipher& m_algorithm;
  KeyExtension m_extension;
};

}  // namespace

// Needs 16 octets, which even an MD5 localised key supplies, so the default extension rule only
// ever cuts here.
const PrivacyProtocol& aes128_privacy_protocol() {
  static const AesPrivacyProtocol protocol(kPrivAes128, "AES-128", nettle_aes128);
  return protocol;
}

// With SHA-1 the 20-octet localised key gains a 20-octet digest, and the resulting 40 octets are
// cut to 24.
const PrivacyProtocol& aes192_privacy_protocol() {
  static const AesPrivacyProtocol protocol(kPrivAes192, "AES-192", nettle_aes192);
  return protocol;
}

const PrivacyProtocol& aes256_privacy_protocol() {
  static const AesPrivacyProtocol protocol(kPrivAes256, "AES-256", nettle_aes256);
  return protocol;
}

// Yields the same key as aes192_privacy_protocol when the localised key already has 24 octets or
// more, as with SHA-256; with MD5 or SHA-1 the keys differ, so both ends must choose the same
// variant.
const PrivacyProtocol& aes192c_privacy_protocol() {
  static const AesPrivacyProtocol protocol(kPrivAes192C, "AES-192 (localising key extension)",
                                           nettle_aes192, KeyExtension::kByLocalising);
  return protocol;
}

const PrivacyProtocol& aes256c_privacy_protocol() {
  static const AesPrivacyProtocol protocol(kPrivAes256C, "AES-256 (localising key extension)",
                                           nettle_aes256, KeyExtension::kByLocalising);
  return protocol;
}

}  // namespace snmp
