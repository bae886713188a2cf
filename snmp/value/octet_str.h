// OctetStr: an SNMP OCTET STRING value, a byte string with a validity flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class OctetStr {
 public:
  OctetStr() = default;
  // The bytes may be a secret (a password, a community): wiped when released.
  ~OctetStr() { wipe(); }
  OctetStr(const OctetStr&) = default;
  OctetStr(OctetStr&&) noexcept = default;
  // The bytes replaced are wiped too.
  OctetStr& operator=(const OctetStr& other);
  OctetStr& operator=(OctetStr&& other) noexcept;
  OctetStr(const char* text);  // the text's bytes, without the terminating zero
  OctetStr(const std::string& bytes);
  OctetStr(const uint8_t* data, size_t length);

  // The bytes that a hexadecimal text denotes: pairs of hex digits (upper or
  // lower case), optionally separated by blanks (spaces or tabs) between pairs.
  // The empty text gives the empty (valid) string. Anything else - an odd digit
  // count, a blank inside a pair, any other character - gives an invalid result.
  static OctetStr from_hex_string(const OctetStr& hex);

  bool valid() const { return m_valid; }
  size_t len() const { return m_bytes.size(); }
  bool empty() const { return m_bytes.empty(); }
  const uint8_t* data() const { return m_bytes.data(); }
  const std::vector<uint8_t>& bytes() const { return m_bytes; }
  std::string to_string() const;  // the raw bytes

  // Printable text: the bytes as they stand when every byte is printable ASCII
  // (0x20..0x7E), otherwise hexadecimal pairs separated by blanks ("A1 B2"):
  // no control character (CR, LF, escape...) ever reaches a terminal raw.
  std::string get_printable() const;
  std::string get_printable_hex() const;  // always the hexadecimal form

  // Overwrites the bytes with zeros before releasing them (for secrets).
  void wipe();

  friend bool operator==(const OctetStr& a, const OctetStr& b) {
    return a.m_valid == b.m_valid && a.m_bytes == b.m_bytes;
  }
  friend bool operator!=(const OctetStr& a, const OctetStr& b) { return !(a == b); }

 private:
  std::vector<uint8_t> m_bytes;
  bool m_valid = true;
};
