// Oid: an SNMP OBJECT IDENTIFIER.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Oid {
 public:
  static constexpr size_t kMaxLength = 128;  // sub-identifiers

  Oid() = default;  // empty, not valid
  // Dotted decimal text, optionally with one leading dot: "1.3.6.1.2.1.1.5.0".
  // Valid when it has 2 to 128 sub-identifiers, each 0..4294967295 in plain
  // decimal digits, the first 0..2 and, for a first of 0 or 1, a second of
  // 0..39 (so that it has a BER encoding). Anything else is not valid.
  Oid(const char* dotted);
  Oid(const std::string& dotted);
  Oid(const uint32_t* ids, size_t count);  // valid under the same rules

  bool valid() const { return m_valid; }
  size_t len() const { return m_ids.size(); }
  uint32_t operator[](size_t index) const { return m_ids[index]; }
  const std::vector<uint32_t>& ids() const { return m_ids; }

  // Dotted text without a leading dot; empty text for an invalid Oid.
  std::string get_printable() const;

  friend bool operator==(const Oid& a, const Oid& b) {
    return a.m_valid == b.m_valid && a.m_ids == b.m_ids;
  }
  friend bool operator!=(const Oid& a, const Oid& b) { return !(a == b); }
  // Compares with dotted text as an identifier (the text made into an Oid).
  friend bool operator==(const Oid& a, const char* dotted) { return a == Oid(dotted); }

 private:
  std::vector<uint32_t> m_ids;
  bool m_valid = false;
};
