// The HMAC-SHA-2 protocols of RFC 7860: usmHMAC128SHA224AuthProtocol,
// usmHMAC192SHA256AuthProtocol, usmHMAC256SHA384AuthProtocol and
// usmHMAC384SHA512AuthProtocol. Keys are localised with the same hash (RFC
// 3414 A.2, with the hash's own length); the MAC is cut to 16, 24, 32 or 48
// octets.
#include <nettle/nettle-meta.h>
#include <nettle/sha2.h>

#include "snmp/crypto/hash.h"
#include "snmp/usm/auth/auth_table.h"

namespace snmp {
namespace {

class Sha2AuthProtocol final : public AuthProtocol {
 public:
  Sha2AuthProtocol(int code, const char* name, const nettle_hash& algorithm, size_t mac_length)
      : m_code(code), m_name(name), m_algorithm(algorithm), m_mac_length(mac_length) {}

  int code() const override { return m_code; }
  const char* name() const override { return m_name; }
  size_t key_length() const override { return m_algorithm.digest_size; }
  size_t mac_length() const override { return m_mac_length; }

 protected:
  const nettle_hash& algorithm() const override { return m_algorithm; }

 private:
  int m_code;
  const char* m_name;
  const nettle_hash& m_algorithm;
  size_t m_mac_length;
};

static_assert(sizeof(sha256_ctx) <= sizeof(HashState) && sizeof(sha512_ctx) <= sizeof(HashState));

}  // namespace

const AuthProtocol& sha224_auth_protocol() {
  static const Sha2AuthProtocol protocol(kAuthSha224, "HMAC-128-SHA-224", nettle_sha224, 16);
  return protocol;
}

const AuthProtocol& sha256_auth_protocol() {
  static const Sha2AuthProtocol protocol(kAuthSha256, "HMAC-192-SHA-256", nettle_sha256, 24);
  return protocol;
}

const AuthProtocol& sha384_auth_protocol() {
  static const Sha2AuthProtocol protocol(kAuthSha384, "HMAC-256-SHA-384", nettle_sha384, 32);
  return protocol;
}

const AuthProtocol& sha512_auth_protocol() {
  static const Sha2AuthProtocol protocol(kAuthSha512, "HMAC-384-SHA-512", nettle_sha512, 48);
  return protocol;
}

}  // namespace snmp
