// Text of a single-byte code page as a JSON string that is valid UTF-8.
//
// The outcome texts and the targets as written are octets of the system's
// single-byte code page, not UTF-8. Each octet is read as the character of
// the same number (ISO 8859-1), so every octet has exactly one form and the
// original octets come back from the decoded string by taking each
// character's number:
//   `"` and `\` as \" and \\;
//   control octets 0x00-0x1F, 0x7F and 0x80-0x9F as \u00XX (\n, \r and \t as
//   themselves);
//   0xA0-0xFF as the two-octet UTF-8 form of U+00A0-U+00FF;
//   every other octet as it is.
#pragma once

#include <string>
#include <string_view>

namespace fleet {

// `text` as a JSON string, quotes included.
std::string JsonString(std::string_view text);

}  // namespace fleet
