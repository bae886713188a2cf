/*
 * Converts object identifiers between dotted text and a list of 32-bit sub-identifiers. The
 * constructors fill m_ids first and check its shape afterwards; on failure they clear it, so an
 * invalid Oid holds no partial identifier. get_printable turns the list back into text.
 */
#include "snmp/value/oid.h"

#include <cstring>

namespace {

// The first two sub-identifiers must fit the BER form 40 * first + second.
bool has_valid_shape(const std::vector<uint32_t>& ids) {
  if (ids.size() < 2 || ids.size() > Oid::kMaxLength) return false;
  if (ids[0] > 2) return false;
  // The limit of 39 keeps 40 * first + second unambiguous: 1.39 gives 79, and 2.0 follows with 80.
  return ids[0] == 2 || ids[1] <= 39;
}

// Parses "1.3.6" (one optional leading dot) into ids; false on any other form.
bool parse_dotted(const char* text, size_t length, std::vector<uint32_t>& ids) {
  const char* pos = text;
  const char* end = text + length;
  if (pos != end && *pos == '.') ++pos;
  while (true) {
    // A digit must start each part, which rejects empty text, "1..3" and a trailing dot.
    if (pos == end || *pos < '0' || *pos > '9') return false;
    uint64_t value = 0;
    while (pos != end && *pos >= '0' && *pos <= '9') {
      value = value * 10 + static_cast<uint64_t>(*pos - '0');
      // Tested after each digit, so the 64-bit value itself cannot overflow.
      if (value > 0xFFFFFFFFull) return false;
      ++pos;
    }
    if (ids.size() == Oid::kMaxLength) return false;
    ids.push_back(static_cast<uint32_t>(value));
    if (pos == end) return true;
    if (*pos != '.') return false;
    ++pos;
  }
}

}  // namespace

Oid::Oid(const char* dotted) {
  if (dotted == nullptr) return;
  m_valid = parse_dotted(dotted, std::strlen(dotted), m_ids) && has_valid_shape(m_ids);
  if (!m_valid) m_ids.clear();
}

Oid::Oid(const std::string& dotted) {
  m_valid = parse_dotted(dotted.data(), dotted.size(), m_ids) && has_valid_shape(m_ids);
  if (!m_valid) m_ids.clear();
}

Oid::Oid(const uint32_t* ids, size_t count) {
  if (ids == nullptr || count > kMaxLength) return;
  m_ids.assign(ids, ids + count);
  m_valid = has_valid_shape(m_ids);
  if (!m_valid) m_ids.clear();
}

std::string Oid::get_printable() const {
  std::string text;
  if (!m_valid) return text;
  text.reserve(m_ids.size() * 4);
  // Ten digits hold 4294967295. They are produced last first: 120 is stored as 0, 2, 1 and read
  // backwards.
  char digits[10];
  for (size_t i = 0; i < m_ids.size(); ++i) {
    if (i > 0) text.push_back('.');
    uint32_t value = m_ids[i];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count > 0) text.push_back(digits[--count]);
  }
  return text;
}
