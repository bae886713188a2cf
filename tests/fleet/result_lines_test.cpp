/*
 * Checks the two forms in which a target's result is printed, and the string escaping beneath the
 * JSON form. Both take the same record of line number, target, exit code, outcome lines and
 * microseconds. The text form joins the outcome lines with a bar, while the JSON form joins them
 * with a newline that JsonString then escapes. Octets are treated as character numbers 0 to 255,
 * so any input gives valid UTF-8.
 */
#include "fleet/result_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "fleet/json_string.h"

namespace fleet {
namespace {

// Line number, exit code and time are left out of the text form, even when the exit code is not 0.
TEST(TextLine, IsTheTargetATabAndTheOutcomeLinesJoined) {
  EXPECT_EQ(TextLine({3, "10.0.0.1", 0, {"OK"}, 1500}), "10.0.0.1\tOK");
  EXPECT_EQ(TextLine({4,
                      "[::1]:1161",
                      3,
                      {"%Report: unknown user", "OID=1.3.6.1.6.3.15.1.1.3.0", "Type=Counter32",
                       "Value=1"},
                      0}),
            "[::1]:1161\t%Report: unknown user | OID=1.3.6.1.6.3.15.1.1.3.0 | Type=Counter32 | "
            "Value=1");
}

// Microseconds become milliseconds with three decimals, so 2000417 gives 2000.417 and 7 is padded
// to 0.007.
TEST(JsonLine, HoldsLineTargetExitTextAndMilliseconds) {
  EXPECT_EQ(JsonLine({12, "r1:1161", 4, {"%Timeout"}, 2000417}),
            R"({"line":12,"target":"r1:1161","exit":4,"text":"%Timeout","ms":2000.417})");
  EXPECT_EQ(JsonLine({1, "r2", 3, {"reason", "OID=1.2"}, 7}),
            R"({"line":1,"target":"r2","exit":3,"text":"reason\nOID=1.2","ms":0.007})");
}

struct EscapeCase {
  std::string octets;
  std::string json;
};

// The row that starts with a NUL passes its length, since a plain literal would end there. Octets
// 80 to 9F are control characters and are escaped; from A0 on they are written as two UTF-8
// octets.
TEST(JsonString, EscapesControlsAndMapsHighOctetsToValidUtf8) {
  const EscapeCase cases[] = {
      {"plain text", R"("plain text")"},
      {"say \"hi\" C:\\x", R"("say \"hi\" C:\\x")"},
      {"a\nb\rc\td", R"("a\nb\rc\td")"},
      {std::string("\0\x01\x1f\x7f", 4), R"("\u0000\u0001\u001f\u007f")"},
      {"\x80\x9f", R"("\u0080\u009f")"},
      {"\xa0\xe9\xff", "\"\xc2\xa0\xc3\xa9\xc3\xbf\""},  // U+00A0, U+00E9 (é), U+00FF
      {"", R"("")"},
  };
  for (const auto& test : cases) EXPECT_EQ(JsonString(test.octets), test.json) << test.json;
}

// Every octet value comes out as valid UTF-8 that stands for that octet's
// character: the output of all 256 decodes back to the input.
TEST(JsonString, EveryOctetRoundTripsThroughItsCharacterNumber) {
  std::string all;
  for (int octet = 0; octet < 256; ++octet) all.push_back(static_cast<char>(octet));
  const std::string json = JsonString(all);
  std::string decoded;
  // Starts after the opening quote and stops before the closing one.
  for (size_t index = 1; index + 1 < json.size(); ++index) {
    const auto c = static_cast<unsigned char>(json[index]);
    if (c == '\\') {
      const char kind = json[++index];
      if (kind == 'u') {
        // Four hex digits follow the u: "001f" gives octet 1F. The index then skips them, and the
        // loop steps on to the next character.
        decoded.push_back(static_cast<char>(std::stoi(json.substr(index + 1, 4), nullptr, 16)));
        index += 4;
      } else {
        decoded.push_back(kind == 'n' ? '\n' : kind == 'r' ? '\r' : kind == 't' ? '\t' : kind);
      }
    } else if (c >= 0xC0) {
      // Lead octets up to C3 are enough for characters up to U+00FF. E9 is written as C3 A9 and
      // decodes as (3 << 6) | 29 = E9.
      ASSERT_LT(c, 0xC4u);
      const auto next = static_cast<unsigned char>(json[++index]);
      ASSERT_EQ(next & 0xC0, 0x80);
      decoded.push_back(static_cast<char>(((c & 0x03) << 6) | (next & 0x3F)));
    } else {
      // A bare octet from 80 to BF would be a UTF-8 continuation without its lead, so it fails
      // here.
      ASSERT_LT(c, 0x80u);
      decoded.push_back(static_cast<char>(c));
    }
  }
  EXPECT_EQ(decoded, all);
}

}  // namespace
}  // namespace fleet
