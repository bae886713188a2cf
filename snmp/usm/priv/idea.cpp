// IDEA privacy: key octets 0-15 key the cipher, octets 8-15 are also the
// pre-IV; CFB with 64-bit feedback, no padding, a last partial block taking
// the leading octets of its keystream block.
#include "snmp/usm/priv/privacy_table.h"
#include "snmp/usm/priv/salted_pre_iv.h"

namespace snmp {
namespace {

class IdeaPrivacyProtocol final : public SaltedPreIvPrivacyProtocol {
 public:
  int code() const override { return kPrivIdea; }
  const char* name() const override { return "IDEA"; }
  size_t key_length() const override { return IdeaCipher::kKeyLength; }

  Bytes make_key(const AuthProtocol&, const Bytes& localized_key, const uint8_t*,
                 size_t) const override {
    return leading_octets(localized_key, key_length());
  }

 protected:
  Chaining chaining() const override { return Chaining::kCfb; }

  BlockCipher key_cipher(const uint8_t* key, PreIvCipherState& state) const override {
    state.idea.set_key(key);
    return {&state.idea, IdeaCipher::encrypt_blocks, nullptr, IdeaCipher::kBlockLength};
  }
};

}  // namespace

const PrivacyProtocol& idea_privacy_protocol() {
  static const IdeaPrivacyProtocol protocol;
  return protocol;
}

}  // namespace snmp
