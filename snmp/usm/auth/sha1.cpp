// HMAC-SHA-96 (RFC 3414 section 7).
#include <nettle/sha1.h>
#include <nettle/nettle-meta.h>

#include "snmp/crypto/hash.h"
#include "snmp/usm/auth/auth_table.h"

namespace snmp {
namespace {

class ShaAuthProtocol final : public AuthProtocol {
 public:
  int code() const override { return kAuthSha; }
  const char* name() const override { return "HMAC-SHA-96"; }
  // 20 octets, so a localised key is cut for AES-128 (16) but has to be extended for AES-192 (24)
  // or AES-256 (32).
  size_t key_length() const override { return SHA1_DIGEST_SIZE; }

 protected:
  const nettle_hash& algorithm() const override { return nettle_sha1; }
};

static_assert(sizeof(sha1_ctx) <= sizeof(HashState));

}  // namespace

// Built at the first call, once even if threads race for it; the reference stays good afterwards.
const AuthProtocol& sha_auth_protocol() {
  static const ShaAuthProtocol protocol;
  return protocol;
}

}  // namespace snmp
