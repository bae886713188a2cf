// BER (X.690) encoding and strict, bounded decoding of the SNMP subset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "snmp/value/octet_str.h"
#include "snmp/value/oid.h"

namespace ber {

inline constexpr size_t kMaxNesting = 16;  // constructed elements inside each other

// Appends encodings to a byte buffer. Constructed elements are opened with
// begin() and closed with end(), which writes the length in minimal form.
class Writer {
 public:
  void integer(int64_t value, uint8_t tag = 0x02);     // two's complement, minimal
  void unsigned_integer(uint64_t value, uint8_t tag);  // leading 0x00 when the top bit is set
  void octets(const uint8_t* data, size_t length, uint8_t tag = 0x04);
  void octets(const OctetStr& value, uint8_t tag = 0x04) { octets(value.data(), value.len(), tag); }
  void null(uint8_t tag = 0x05);
  void oid(const Oid& value);                    // the Oid must be valid
  void raw(const uint8_t* data, size_t length);  // already encoded bytes

  size_t begin(uint8_t tag);  // returns a mark for end()
  void end(size_t mark);

  size_t size() const { return m_bytes.size(); }
  const std::vector<uint8_t>& bytes() const { return m_bytes; }
  std::vector<uint8_t>& bytes() { return m_bytes; }
  void clear() { m_bytes.clear(); }

 private:
  void header(uint8_t tag, size_t length);
  std::vector<uint8_t> m_bytes;
};

// Reads encodings from a byte range it never leaves. Every read checks the
// tag and rejects indefinite length (0x80), length fields wider than 4
// octets, lengths past the end and values that do not fit. It is lenient
// where BER allows it and devices do it: lengths in a longer form than
// needed, integers with redundant leading octets, and unsigned values with
// the top bit set and no leading zero octet. After the first failure every
// further read fails (failed() stays true).
class Reader {
 public:
  Reader(const uint8_t* data, size_t length) : m_pos(data), m_end(data + length) {}
  // The reader points into the bytes: they must outlive it, so a temporary
  // vector is refused.
  Reader(const std::vector<uint8_t>& bytes) : Reader(bytes.data(), bytes.size()) {}
  Reader(const std::vector<uint8_t>&&) = delete;

  bool integer32(int32_t& value, uint8_t tag = 0x02);  // the value must fit 32 bits
  bool integer64(int64_t& value, uint8_t tag = 0x02);  // ... 64 bits
  bool unsigned32(uint32_t& value, uint8_t tag);       // 0..4294967295
  bool unsigned64(uint64_t& value, uint8_t tag);       // Counter64
  bool octets(OctetStr& value, uint8_t tag = 0x04);
  // The content in place: data points into the reader's buffer.
  bool octets_view(const uint8_t*& data, size_t& length, uint8_t tag = 0x04);
  bool null(uint8_t tag = 0x05);
  bool oid(Oid& value);

  // Enters a constructed element with this tag: `inner` reads its content and
  // this reader moves past it.
  bool enter(uint8_t tag, Reader& inner);
  // Reads any element's tag and content (for values whose tag decides the type).
  bool any(uint8_t& tag, const uint8_t*& content, size_t& length);

  bool peek_tag(uint8_t& tag) const;
  bool at_end() const { return m_pos == m_end; }
  const uint8_t* position() const { return m_pos; }
  size_t remaining() const { return static_cast<size_t>(m_end - m_pos); }
  bool failed() const { return m_failed; }
  int depth() const { return m_depth; }

 private:
  bool header(uint8_t expected_tag, size_t& length);
  bool fail() {
    m_failed = true;
    return false;
  }

  const uint8_t* m_pos;
  const uint8_t* m_end;
  bool m_failed = false;
  int m_depth = 0;
};

}  // namespace ber
