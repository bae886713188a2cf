#include "snmp/codec/ber.h"

#include <cstdint>
#include <cstring>

namespace ber {
namespace {

constexpr uint8_t kLongLengthFlag = 0x80;
constexpr uint8_t kHighTagNumber = 0x1F;  // low tag bits that announce a multi-octet tag
constexpr size_t kMaxLengthOctets = 4;

// Octets needed for a length in long form.
size_t length_octet_count(size_t length) {
  size_t count = 1;
  while (count < sizeof(size_t) && (length >> (8 * count)) != 0) ++count;
  return count;
}

// Octets of the minimal two's complement form of a signed value.
size_t signed_octet_count(int64_t value) {
  size_t count = 8;
  while (count > 1) {
    // The top 9 bits of a `count`-octet form must not all be equal.
    const int64_t top = value >> (8 * count - 9);
    if (top != 0 && top != -1) break;
    --count;
  }
  return count;
}

size_t unsigned_octet_count(uint64_t value) {
  size_t count = 1;
  while (count < 8 && (value >> (8 * count)) != 0) ++count;
  return count;
}

// Base-128 octets of one sub-identifier, high bit set on all but the last.
void append_base128(std::vector<uint8_t>& out, uint64_t value) {
  uint8_t groups[10];
  size_t count = 0;
  do {
    groups[count++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
  out.push_back(groups[0]);
}

// Answers are read leniently where BER allows it, as devices send them:
// integers with redundant leading octets, and unsigned application values
// with the top bit set and no leading zero octet. What must fit still must.

// An unsigned value of at most `max_octets` octets, or one more when that
// is a leading zero; the top bit is part of the value, not a sign.
bool read_unsigned(const uint8_t* content, size_t length, size_t max_octets, uint64_t& value) {
  if (length == 0 || length > max_octets + 1) return false;
  while (length > 1 && content[0] == 0x00) {
    ++content;
    --length;
  }
  if (length > max_octets) return false;
  value = 0;
  for (size_t i = 0; i < length; ++i) value = value << 8 | content[i];
  return true;
}

// A two's complement value whose octets, redundant leading sign octets
// aside, number at most `max_octets`.
bool read_signed(const uint8_t* content, size_t length, size_t max_octets, int64_t& value) {
  if (length == 0) return false;
  while (length > 1 && ((content[0] == 0x00 && !(content[1] & 0x80)) ||
                        (content[0] == 0xFF && (content[1] & 0x80)))) {
    ++content;
    --length;
  }
  if (length > max_octets) return false;
  uint64_t bits = (content[0] & 0x80) ? ~uint64_t{0} : 0;
  for (size_t i = 0; i < length; ++i) bits = bits << 8 | content[i];
  value = static_cast<int64_t>(bits);
  return true;
}

}  // namespace

void Writer::header(uint8_t tag, size_t length) {
  m_bytes.push_back(tag);
  if (length < kLongLengthFlag) {
    m_bytes.push_back(static_cast<uint8_t>(length));
    return;
  }
  const size_t count = length_octet_count(length);
  m_bytes.push_back(static_cast<uint8_t>(kLongLengthFlag | count));
  for (size_t i = count; i > 0; --i)
    m_bytes.push_back(static_cast<uint8_t>(length >> (8 * (i - 1))));
}

void Writer::integer(int64_t value, uint8_t tag) {
  const size_t count = signed_octet_count(value);
  header(tag, count);
  const auto bits = static_cast<uint64_t>(value);
  for (size_t i = count; i > 0; --i) m_bytes.push_back(static_cast<uint8_t>(bits >> (8 * (i - 1))));
}

void Writer::unsigned_integer(uint64_t value, uint8_t tag) {
  const size_t count = unsigned_octet_count(value);
  const bool needs_zero = (value >> (8 * count - 1)) & 1;
  header(tag, count + (needs_zero ? 1 : 0));
  if (needs_zero) m_bytes.push_back(0x00);
  for (size_t i = count; i > 0; --i)
    m_bytes.push_back(static_cast<uint8_t>(value >> (8 * (i - 1))));
}

void Writer::octets(const uint8_t* data, size_t length, uint8_t tag) {
  header(tag, length);
  if (length > 0) m_bytes.insert(m_bytes.end(), data, data + length);
}

void Writer::null(uint8_t tag) { header(tag, 0); }

void Writer::oid(const Oid& value) {
  const std::vector<uint32_t>& ids = value.ids();
  const size_t mark = begin(0x06);
  if (ids.size() >= 2) {
    append_base128(m_bytes, uint64_t{ids[0]} * 40 + ids[1]);
    for (size_t i = 2; i < ids.size(); ++i) append_base128(m_bytes, ids[i]);
  }
  end(mark);
}

void Writer::raw(const uint8_t* data, size_t length) {
  if (length > 0) m_bytes.insert(m_bytes.end(), data, data + length);
}

// The mark is the position of a one-octet length placeholder; end() widens it
// when the content turns out to need the long form.
size_t Writer::begin(uint8_t tag) {
  m_bytes.push_back(tag);
  m_bytes.push_back(0);
  return m_bytes.size() - 1;
}

void Writer::end(size_t mark) {
  const size_t length = m_bytes.size() - mark - 1;
  if (length < kLongLengthFlag) {
    m_bytes[mark] = static_cast<uint8_t>(length);
    return;
  }
  const size_t count = length_octet_count(length);
  m_bytes[mark] = static_cast<uint8_t>(kLongLengthFlag | count);
  uint8_t octets[sizeof(size_t)];
  for (size_t i = 0; i < count; ++i)
    octets[i] = static_cast<uint8_t>(length >> (8 * (count - 1 - i)));
  m_bytes.insert(m_bytes.begin() + static_cast<std::ptrdiff_t>(mark + 1), octets, octets + count);
}

// Reads one tag and definite length; m_pos ends up at the content, which is
// known to lie within the buffer.
bool Reader::header(uint8_t expected_tag, size_t& length) {
  uint8_t tag = 0;
  if (!peek_tag(tag) || tag != expected_tag || (tag & kHighTagNumber) == kHighTagNumber)
    return fail();
  const uint8_t* pos = m_pos + 1;
  if (pos == m_end) return fail();
  const uint8_t first = *pos++;
  if (first < kLongLengthFlag) {
    length = first;
  } else {
    const size_t count = first & 0x7F;
    if (count == 0 || count > kMaxLengthOctets) return fail();  // indefinite or too wide
    if (static_cast<size_t>(m_end - pos) < count) return fail();
    length = 0;
    for (size_t i = 0; i < count; ++i) length = length << 8 | *pos++;
  }
  if (static_cast<size_t>(m_end - pos) < length) return fail();
  m_pos = pos;
  return true;
}

bool Reader::peek_tag(uint8_t& tag) const {
  if (m_failed || m_pos == m_end) return false;
  tag = *m_pos;
  return true;
}

bool Reader::integer32(int32_t& value, uint8_t tag) {
  int64_t wide = 0;
  if (!integer64(wide, tag)) return false;
  if (wide < INT32_MIN || wide > INT32_MAX) return fail();
  value = static_cast<int32_t>(wide);
  return true;
}

bool Reader::integer64(int64_t& value, uint8_t tag) {
  size_t length = 0;
  if (!header(tag, length)) return false;
  if (!read_signed(m_pos, length, 8, value)) return fail();
  m_pos += length;
  return true;
}

bool Reader::unsigned32(uint32_t& value, uint8_t tag) {
  size_t length = 0;
  uint64_t wide = 0;
  if (!header(tag, length)) return false;
  if (!read_unsigned(m_pos, length, 4, wide)) return fail();
  value = static_cast<uint32_t>(wide);
  m_pos += length;
  return true;
}

bool Reader::unsigned64(uint64_t& value, uint8_t tag) {
  size_t length = 0;
  if (!header(tag, length)) return false;
  if (!read_unsigned(m_pos, length, 8, value)) return fail();
  m_pos += length;
  return true;
}

bool Reader::octets_view(const uint8_t*& data, size_t& length, uint8_t tag) {
  if (!header(tag, length)) return false;
  data = m_pos;
  m_pos += length;
  return true;
}

bool Reader::octets(OctetStr& value, uint8_t tag) {
  const uint8_t* data = nullptr;
  size_t length = 0;
  if (!octets_view(data, length, tag)) return false;
  value = OctetStr(data, length);
  return true;
}

bool Reader::null(uint8_t tag) {
  size_t length = 0;
  if (!header(tag, length)) return false;
  if (length != 0) return fail();
  return true;
}

bool Reader::oid(Oid& value) {
  size_t length = 0;
  if (!header(0x06, length)) return false;
  const uint8_t* pos = m_pos;
  const uint8_t* const end = m_pos + length;
  uint32_t ids[Oid::kMaxLength];
  size_t count = 0;
  while (pos != end) {
    if (*pos == 0x80) return fail();  // a sub-identifier with a leading zero group
    uint64_t sub_id = 0;
    uint8_t octet = 0;
    do {
      if (pos == end) return fail();  // the last octet still had its high bit set
      octet = *pos++;
      sub_id = sub_id << 7 | (octet & 0x7F);
      if (sub_id > 0xFFFFFFFFull + 80) return fail();
    } while (octet & 0x80);
    if (count == 0) {
      const uint64_t first = sub_id < 40 ? 0 : sub_id < 80 ? 1 : 2;
      sub_id -= first * 40;
      ids[count++] = static_cast<uint32_t>(first);
    }
    if (sub_id > 0xFFFFFFFFull || count == Oid::kMaxLength) return fail();
    ids[count++] = static_cast<uint32_t>(sub_id);
  }
  Oid decoded(ids, count);
  if (!decoded.valid()) return fail();
  value = std::move(decoded);
  m_pos = end;
  return true;
}

bool Reader::enter(uint8_t tag, Reader& inner) {
  if (static_cast<size_t>(m_depth) >= kMaxNesting) return fail();
  size_t length = 0;
  if (!header(tag, length)) return false;
  inner = Reader(m_pos, length);
  inner.m_depth = m_depth + 1;
  m_pos += length;
  return true;
}

bool Reader::any(uint8_t& tag, const uint8_t*& content, size_t& length) {
  if (!peek_tag(tag)) return fail();
  if (!header(tag, length)) return false;
  content = m_pos;
  m_pos += length;
  return true;
}

}  // namespace ber
