// DES-CBC privacy (RFC 3414 section 8): key octets 0-7 key the cipher,
// octets 8-15 are the pre-IV.
#include <nettle/des.h>

#include "snmp/usm/priv/privacy_table.h"
#include "snmp/usm/priv/salted_pre_iv.h"

namespace snmp {
namespace {

void encrypt_des_blocks(const void* context, size_t length, uint8_t* dst, const uint8_t* src) {
  des_encrypt(static_cast<const des_ctx*>(context), length, dst, src);
}

void decrypt_des_blocks(const void* context, size_t length, uint8_t* dst, const uint8_t* src) {
  des_decrypt(static_cast<const des_ctx*>(context), length, dst, src);
}

class DesPrivacyProtocol final : public SaltedPreIvPrivacyProtocol {
 public:
  int code() const override { return kPrivDes; }
  const char* name() const override { return "DES"; }
  size_t key_length() const override { return DES_KEY_SIZE + kPrivParamsLength; }

  Bytes make_key(const AuthProtocol&, const Bytes& localized_key, const uint8_t*,
                 size_t) const override {
    return leading_octets(localized_key, key_length());
  }

 protected:
  Chaining chaining() const override { return Chaining::kCbc; }

  // A weak DES key keys the cipher all the same; it is as good as any other here.
  BlockCipher key_cipher(const uint8_t* key, PreIvCipherState& state) const override {
    des_set_key(&state.des, key);
    return {&state.des, encrypt_des_blocks, decrypt_des_blocks, DES_BLOCK_SIZE};
  }
};

}  // namespace

const PrivacyProtocol& des_privacy_protocol() {
  static const DesPrivacyProtocol protocol;
  return protocol;
}

}  // namespace snmp
