/*
 * Holds a byte string that may be secret and converts it to and from hexadecimal text. Parsing is
 * all or nothing: from_hex_string gives either the whole string or an empty, invalid one. Printing
 * falls back from plain text to hexadecimal at the first byte that is not printable ASCII. Both
 * assignments wipe the old bytes before taking the new ones.
 */
#include "snmp/value/octet_str.h"

#include <cstring>
#include <utility>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The value of one hexadecimal digit, or -1 for any other character.
int hex_digit_value(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_blank(uint8_t c) { return c == ' ' || c == '\t'; }

bool is_printable_byte(uint8_t c) { return c >= 0x20 && c <= 0x7E; }

}  // namespace

OctetStr::OctetStr(const char* text) {
  if (text != nullptr) {
    const auto* begin = reinterpret_cast<const uint8_t*>(text);
    m_bytes.assign(begin, begin + std::strlen(text));
  }
}

OctetStr::OctetStr(const std::string& bytes)
    : m_bytes(reinterpret_cast<const uint8_t*>(bytes.data()),
              reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size()) {}

// A null pointer or a zero length gives the empty, valid string.
OctetStr::OctetStr(const uint8_t* data, size_t length) {
  if (data != nullptr && length > 0) m_bytes.assign(data, data + length);
}

OctetStr OctetStr::from_hex_string(const OctetStr& hex) {
  OctetStr result;
  const uint8_t* pos = hex.data();
  const uint8_t* end = pos + hex.len();
  bool well_formed = hex.valid();
  result.m_bytes.reserve(hex.len() / 2);
  while (well_formed && pos != end) {
    // Blanks are skipped only after a first pair, so a leading blank is an error. So is a trailing
    // one: after "A1 " the skip reaches the end and no pair follows.
    if (!result.m_bytes.empty()) {
      // Between two pairs: any run of blanks, which must be followed by a pair.
      while (pos != end && is_blank(*pos)) ++pos;
    }
    // The length test comes first, so a lone last digit gives -1 instead of a read past the end.
    const int high = end - pos >= 2 ? hex_digit_value(pos[0]) : -1;
    const int low = end - pos >= 2 ? hex_digit_value(pos[1]) : -1;
    well_formed = high >= 0 && low >= 0;
    if (well_formed) {
      result.m_bytes.push_back(static_cast<uint8_t>(high << 4 | low));
      pos += 2;
    }
  }
  if (!well_formed) {
    result.m_bytes.clear();
    result.m_valid = false;
  }
  return result;
}

std::string OctetStr::to_string() const {
  return std::string(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size());
}

std::string OctetStr::get_printable() const {
  for (uint8_t c : m_bytes) {
    if (!is_printable_byte(c)) return get_printable_hex();
  }
  return to_string();
}

std::string OctetStr::get_printable_hex() const {
  std::string text;
  if (m_bytes.empty()) return text;
  // Three characters a byte, less the last separator: 2 bytes give 5, as in "A1 B2". The empty
  // string has to return before this, as 0 * 3 - 1 would wrap round.
  text.resize(m_bytes.size() * 3 - 1, ' ');
  char* out = &text[0];
  for (size_t i = 0; i < m_bytes.size(); ++i) {
    out[i * 3] = kHexDigits[m_bytes[i] >> 4];
    out[i * 3 + 1] = kHexDigits[m_bytes[i] & 0x0F];
  }
  return text;
}

void OctetStr::wipe() {
  // Writes through volatile are kept by the compiler, which could otherwise drop them as the bytes
  // are about to be released.
  volatile uint8_t* bytes = m_bytes.data();
  for (size_t i = 0; i < m_bytes.size(); ++i) bytes[i] = 0;
  m_bytes.clear();
  m_bytes.shrink_to_fit();
}

OctetStr& OctetStr::operator=(const OctetStr& other) {
  // Without this test, self-assignment would wipe the source before copying it.
  if (this != &other) {
    wipe();
    m_bytes = other.m_bytes;
    m_valid = other.m_valid;
  }
  return *this;
}

OctetStr& OctetStr::operator=(OctetStr&& other) noexcept {
  if (this != &other) {
    wipe();
    m_bytes = std::move(other.m_bytes);
    m_valid = other.m_valid;
  }
  return *this;
}
