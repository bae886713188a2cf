// Authentication protocols of the user-based security model (RFC 3414,
// RFC 7860): key derivation from a password, key localisation, and the
// truncated HMAC of a message.
// Each protocol lives in a file of its own behind this interface; adding one
// is one new file and one row in the table of find_auth_protocol
// (auth_table.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "snmp/crypto/secure_memory.h"

struct nettle_hash;

namespace snmp {

inline constexpr int kAuthNone = 1;
inline constexpr int kAuthMd5 = 2;
inline constexpr int kAuthSha = 3;
inline constexpr int kAuthSha224 = 4;  // usmHMAC128SHA224AuthProtocol (RFC 7860)
inline constexpr int kAuthSha256 = 5;  // usmHMAC192SHA256AuthProtocol
inline constexpr int kAuthSha384 = 6;  // usmHMAC256SHA384AuthProtocol
inline constexpr int kAuthSha512 = 7;  // usmHMAC384SHA512AuthProtocol

inline constexpr size_t kAuthParamsLength = 12;     // HMAC-MD5-96, HMAC-SHA-96
inline constexpr size_t kMaxAuthParamsLength = 48;  // HMAC-384-SHA-512

class AuthProtocol {
 public:
  virtual ~AuthProtocol() = default;
  virtual int code() const = 0;
  virtual const char* name() const = 0;
  virtual size_t key_length() const = 0;  // the hash length: 16 MD5, 20 SHA-1, 28..64 SHA-2
  // Octets of msgAuthenticationParameters: the HMAC cut to this length (12
  // for MD5 and SHA-1; 16, 24, 32, 48 for SHA-224, -256, -384, -512).
  virtual size_t mac_length() const { return kAuthParamsLength; }

  // hash(data) into out (key_length() octets).
  virtual void hash(const uint8_t* data, size_t length, uint8_t* out) const;

  // Ku: the hash of 1,048,576 octets of the password repeated (RFC 3414 A.2).
  // An empty password gives an empty key. Hashes in large blocks.
  Bytes password_to_key(const uint8_t* password, size_t length) const;
  // Kul = H(Ku || engineID || Ku).
  Bytes localize_key(const Bytes& ku, const uint8_t* engine_id, size_t engine_id_length) const;

  // HMAC with the localised key over the whole message, the mac_length()
  // octets at auth_offset taken as zero whatever they hold; writes the first
  // mac_length() octets of the HMAC there. Does nothing when they do not fit
  // the message.
  virtual void sign(const Bytes& key, uint8_t* message, size_t length, size_t auth_offset) const;
  // Checks the mac_length() octets at auth_offset in constant time; the
  // message buffer is left as it was and is not copied. False when the key is
  // not key_length() octets or the octets do not fit the message.
  bool verify(const Bytes& key, const uint8_t* message, size_t length, size_t auth_offset) const;

 protected:
  // The hash function that every operation above is built on.
  virtual const nettle_hash& algorithm() const = 0;

 private:
  // The first mac_length() octets of the HMAC over the message with those
  // at auth_offset taken as zero (the caller checked that they fit).
  void message_mac(const Bytes& key, const uint8_t* message, size_t length, size_t auth_offset,
                   uint8_t* mac) const;
  bool mac_fits(size_t length, size_t auth_offset) const;
};

// The protocol for an auth code (kAuthMd5 ... kAuthSha512), or nullptr.
const AuthProtocol* find_auth_protocol(int code);

}  // namespace snmp
