// 3DES-EDE CBC privacy: key octets 0-23 are K1, K2 and K3, octets 24-31 the
// pre-IV; a localised key shorter than 32 octets is extended by localising.
#include <nettle/des.h>

#include "snmp/usm/priv/key_extension.h"
#include "snmp/usm/priv/privacy_table.h"
#include "snmp/usm/priv/salted_pre_iv.h"

namespace snmp {
namespace {

void encrypt_des3_blocks(const void* context, size_t length, uint8_t* dst, const uint8_t* src) {
  des3_encrypt(static_cast<const des3_ctx*>(context), length, dst, src);
}

void decrypt_des3_blocks(const void* context, size_t length, uint8_t* dst, const uint8_t* src) {
  des3_decrypt(static_cast<const des3_ctx*>(context), length, dst, src);
}

class TripleDesPrivacyProtocol final : public SaltedPreIvPrivacyProtocol {
 public:
  int code() const override { return kPriv3Des; }
  const char* name() const override { return "3DES-EDE"; }
  size_t key_length() const override { return DES3_KEY_SIZE + kPrivParamsLength; }

  Bytes make_key(const AuthProtocol& auth, const Bytes& localized_key, const uint8_t* engine_id,
                 size_t engine_id_length) const override {
    return extend_key_by_localizing(auth, localized_key, engine_id, engine_id_length, key_length());
  }

 protected:
  Chaining chaining() const override { return Chaining::kCbc; }

  // Weak DES parts key the cipher all the same; they are as good as any other here.
  BlockCipher key_cipher(const uint8_t* key, PreIvCipherState& state) const override {
    des3_set_key(&state.des3, key);
    return {&state.des3, encrypt_des3_blocks, decrypt_des3_blocks, DES3_BLOCK_SIZE};
  }
};

}  // namespace

const PrivacyProtocol& triple_des_privacy_protocol() {
  static const TripleDesPrivacyProtocol protocol;
  return protocol;
}

}  // namespace snmp
