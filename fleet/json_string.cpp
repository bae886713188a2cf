/*
 * Turns single-byte text into a quoted JSON string in one pass, octet by octet: the short escapes
 * are tried first, then the control range, then the two-octet form, and what remains is copied
 * unchanged.
 */
#include "fleet/json_string.h"

#include <cstdint>

namespace fleet {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendUnicodeEscape(std::string& out, uint8_t octet) {
  out += "\\u00";
  out.push_back(kHexDigits[octet >> 4]);
  out.push_back(kHexDigits[octet & 0x0F]);
}

// U+0080..U+00FF in UTF-8: 110000xx 10xxxxxx.
void AppendTwoOctetForm(std::string& out, uint8_t octet) {
  // 0xE9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
  out.push_back(static_cast<char>(0xC0 | (octet >> 6)));
  out.push_back(static_cast<char>(0x80 | (octet & 0x3F)));
}

bool IsControl(uint8_t octet) { return octet < 0x20 || (octet >= 0x7F && octet < 0xA0); }

void AppendOctet(std::string& out, uint8_t octet) {
  switch (octet) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  // Tested before the 0x80 split, because 0x80 to 0x9F meet both conditions and must be escaped.
  if (IsControl(octet)) {
    AppendUnicodeEscape(out, octet);
  } else if (octet >= 0x80) {
    AppendTwoOctetForm(out, octet);
  } else {
    out.push_back(static_cast<char>(octet));
  }
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out;
  // Room for one octet per character and the quotes; longer forms make the string grow.
  out.reserve(text.size() + 2);
  out.push_back('"');
  for (char c : text) AppendOctet(out, static_cast<uint8_t>(c));
  out.push_back('"');
  return out;
}

}  // namespace fleet
