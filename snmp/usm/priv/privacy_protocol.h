// Privacy protocols of the user-based security model: DES (RFC 3414),
// 3DES-EDE (key extended by localising again), AES-128 (RFC 3826),
// AES-192/256 (key extended by hashing or by localising again), IDEA.
// Each protocol lives in a file of its own behind this interface; adding one
// is one new file and one row in the table of find_privacy_protocol
// (privacy_table.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "snmp/usm/auth/auth_protocol.h"

namespace snmp {

inline constexpr int kPrivNone = 1;
inline constexpr int kPrivDes = 2;
inline constexpr int kPriv3Des = 3;
inline constexpr int kPrivAes128 = 4;
inline constexpr int kPrivIdea = 9;
inline constexpr int kPrivAes192 = 20;
inline constexpr int kPrivAes256 = 21;
// AES-192 and AES-256 with a short key extended by localising again, as 3DES-EDE
// extends it (what some agents call AES-192-C and AES-256-C).
inline constexpr int kPrivAes192C = 23;
inline constexpr int kPrivAes256C = 24;

inline constexpr size_t kPrivParamsLength = 8;

// What the cipher needs besides key, data and salt: the authoritative
// engine's boots and time (AES puts them into its IV; DES-like protocols put
// the boots before the low 32 bits of the salt that encrypt is given).
struct PrivacyContext {
  uint32_t engine_boots = 0;
  uint32_t engine_time = 0;
};

class PrivacyProtocol {
 public:
  virtual ~PrivacyProtocol() = default;
  virtual int code() const = 0;
  virtual const char* name() const = 0;
  // Octets of privacy key the cipher uses (DES 16: key and pre-IV; 3DES 32;
  // AES-128 16; AES-192 24; AES-256 32; IDEA 16).
  virtual size_t key_length() const = 0;

  // The privacy key from the user's localised key: the key itself when long
  // enough, else extended by the protocol's rule, then cut to key_length().
  // `engine_id` is needed by the localising extension only.
  virtual Bytes make_key(const AuthProtocol& auth, const Bytes& localized_key,
                         const uint8_t* engine_id, size_t engine_id_length) const = 0;

  // Encrypts plaintext into ciphertext and writes the 8 octets of
  // msgPrivacyParameters. False on failure (wrong key length).
  virtual bool encrypt(const Bytes& key, const PrivacyContext& context, uint64_t salt,
                       const uint8_t* plaintext, size_t length, Bytes& ciphertext,
                       uint8_t privacy_parameters[kPrivParamsLength]) const = 0;
  // Decrypts with the received msgPrivacyParameters. False when the input is
  // malformed (wrong length for a block cipher, wrong parameter length).
  virtual bool decrypt(const Bytes& key, const PrivacyContext& context,
                       const uint8_t* privacy_parameters, size_t privacy_parameters_length,
                       const uint8_t* ciphertext, size_t length, Bytes& plaintext) const = 0;
};

// The protocol for a privacy code (kPrivDes ...), or nullptr.
const PrivacyProtocol* find_privacy_protocol(int code);

}  // namespace snmp
