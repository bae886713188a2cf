// HMAC-MD5-96 (RFC 3414 section 6).
#include <nettle/md5.h>
#include <nettle/nettle-meta.h>

#include "snmp/crypto/hash.h"
#include "snmp/usm/auth/auth_table.h"

namespace snmp {
namespace {

class Md5AuthProtocol final : public AuthProtocol {
 public:
  int code() const override { return kAuthMd5; }
  const char* name() const override { return "HMAC-MD5-96"; }
  // The digest size, 16 octets: enough for a DES or AES-128 key as it stands, while 3DES and the
  // longer AES keys need make_key to extend it.
  size_t key_length() const override { return MD5_DIGEST_SIZE; }

 protected:
  const nettle_hash& algorithm() const override { return nettle_md5; }
};

// Stops the build if HashState could not hold nettle's MD5 context.
static_assert(sizeof(md5_ctx) <= sizeof(HashState));

}  // namespace

const AuthProtocol& md5_auth_protocol() {
  static const Md5AuthProtocol protocol;
  return protocol;
}

}  // namespace snmp
