/*
 * Checks the BER encoder and decoder, first apart and then against each other. Writer tests
 * compare its bytes with hex tables, and a round trip writes a nested sequence and reads it back
 * in the same order. Reader tests cover the looser forms that are accepted, the malformed ones
 * that are refused and the nesting limit. A Reader only points into its bytes, so each test keeps
 * them in a named variable, and once a read has failed the reader stays failed.
 */
#include "snmp/codec/ber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// A reader points into the bytes it reads: one over a temporary would dangle.
static_assert(std::is_constructible_v<ber::Reader, const std::vector<uint8_t>&>);
static_assert(!std::is_constructible_v<ber::Reader, std::vector<uint8_t>&&>);
// A const temporary can't bind to a plain && parameter and would fall back to the const&
// constructor, so it has to be ruled out separately.
static_assert(!std::is_constructible_v<ber::Reader, const std::vector<uint8_t>&&>);

// "02 01 FF" -> bytes.
std::vector<uint8_t> hex(const std::string& text) {
  // A typing error in a table shows up here as invalid hex, and not only as a puzzling codec
  // failure later.
  const OctetStr bytes = OctetStr::from_hex_string(OctetStr(text));
  EXPECT_TRUE(bytes.valid()) << text;
  return bytes.bytes();
}

// The text starts with two sub-identifiers, so the loop counts from 2: a count of 4 with filler 9
// gives 1.3.9.9. A count below 2 still gives 1.3.
std::string dotted_of_length(size_t count, uint32_t filler) {
  std::string text = "1.3";
  for (size_t i = 2; i < count; ++i) text += "." + std::to_string(filler);
  return text;
}

// The top bit of the first octet is the sign. 128 therefore needs 00 80, because 80 alone means
// -128, and -129 needs FF 7F because it no longer fits one octet.
TEST(BerWriter, IntegersInMinimalTwosComplement) {
  const struct {
    int64_t value;
    const char* encoding;
  } cases[] = {
      {0, "02 01 00"},
      {1, "02 01 01"},
      {-1, "02 01 FF"},
      {127, "02 01 7F"},
      {128, "02 02 00 80"},
      {-128, "02 01 80"},
      {-129, "02 02 FF 7F"},
      {256, "02 02 01 00"},
      {INT32_MAX, "02 04 7F FF FF FF"},
      {INT32_MIN, "02 04 80 00 00 00"},
      {INT64_MIN, "02 08 80 00 00 00 00 00 00 00"},
  };
  for (const auto& c : cases) {
    ber::Writer writer;
    writer.integer(c.value);
    EXPECT_EQ(writer.bytes(), hex(c.encoding)) << c.value;
  }
}

// Without the extra 00, a value such as 128 would read as negative. It makes the largest 32-bit
// value five octets long and the largest 64-bit value nine.
TEST(BerWriter, UnsignedGetsALeadingZeroForTheTopBit) {
  const struct {
    uint64_t value;
    uint8_t tag;
    const char* encoding;
  } cases[] = {
      {0, 0x41, "41 01 00"},
      {127, 0x42, "42 01 7F"},
      {128, 0x43, "43 02 00 80"},
      {0x7FFFFFFF, 0x42, "42 04 7F FF FF FF"},
      {0xFFFFFFFF, 0x41, "41 05 00 FF FF FF FF"},
      {0x100000000ull, 0x46, "46 05 01 00 00 00 00"},
      {UINT64_MAX, 0x46, "46 09 00 FF FF FF FF FF FF FF FF"},
  };
  for (const auto& c : cases) {
    ber::Writer writer;
    writer.unsigned_integer(c.value, c.tag);
    EXPECT_EQ(writer.bytes(), hex(c.encoding)) << c.value;
  }
}

// The first two numbers share one value, 40 times the first plus the second, so 1.3 becomes 43, or
// 2B. Each value is split into groups of 7 bits, with the top bit set on all but the last: 128 is
// 81 00.
TEST(BerWriter, ObjectIdentifiers) {
  const struct {
    std::string dotted;
    const char* encoding;
  } cases[] = {
      {"1.3.6.1.2.1.1.5.0", "06 08 2B 06 01 02 01 01 05 00"},
      {"0.0", "06 01 00"},
      {"1.39.127.128", "06 04 4F 7F 81 00"},
      {"2.999", "06 02 88 37"},                      // 40 * 2 + 999 = 1079
      {"1.3.268435456", "06 06 2B 81 80 80 80 00"},  // 2^28 needs five groups
      {"1.3.4294967295", "06 06 2B 8F FF FF FF 7F"},
      {"2.4294967295", "06 05 90 80 80 80 4F"},  // 80 + 2^32 - 1 exceeds 32 bits
  };
  for (const auto& c : cases) {
    ber::Writer writer;
    writer.oid(Oid(c.dotted));
    EXPECT_EQ(writer.bytes(), hex(c.encoding)) << c.dotted;
  }
}

// Octets and null have a default tag, 04 and 05, and take another as an argument: an empty string
// with tag 44 is written as 44 00.
TEST(BerWriter, StringsNullAndConstructedLengths) {
  ber::Writer writer;
  writer.octets(OctetStr("Lab"));
  writer.octets(OctetStr(""), 0x44);
  writer.null();
  writer.null(0x81);
  EXPECT_EQ(writer.bytes(), hex("04 03 4C 61 62 44 00 05 00 81 00"));

  // Content lengths at the edges of the short and long forms.
  const struct {
    size_t content;
    const char* header;
  } cases[] = {
      {0, "30 00"},         {127, "30 7F"},         {128, "30 81 80"},        {255, "30 81 FF"},
      {256, "30 82 01 00"}, {65535, "30 82 FF FF"}, {65536, "30 83 01 00 00"}};
  for (const auto& c : cases) {
    ber::Writer nested;
    // The content size isn't known yet at begin. The mark it returns lets end put the right length
    // in front of the content, in a header that grows from two octets for 127 to five for 65536.
    const size_t mark = nested.begin(0x30);
    const std::vector<uint8_t> filler(c.content, 0xAB);
    nested.raw(filler.data(), filler.size());
    nested.end(mark);
    const std::vector<uint8_t> header = hex(c.header);
    // Stops the test on a wrong size, because the comparison below reads as many octets from the
    // output as the header has.
    ASSERT_EQ(nested.size(), header.size() + c.content) << c.content;
    EXPECT_TRUE(std::equal(header.begin(), header.end(), nested.bytes().begin())) << c.content;
    // The last content octet must still be in place after the header was completed. With no
    // content, the last octet is the header's own 00.
    EXPECT_EQ(nested.bytes().back(), c.content ? 0xAB : header.back());

    // The one-step octets call must choose the same length form as begin and end. Only the sizes
    // are compared, as the tags differ.
    ber::Writer flat;
    flat.octets(filler.data(), filler.size());
    EXPECT_EQ(flat.size(), nested.size()) << "octets header for " << c.content;
  }
}

// The numbers sit where the encoding changes length or sign. The reads must follow the order of
// the writes, since each one consumes the next element.
TEST(BerRoundTrip, EveryWrittenValueReadsBack) {
  const int32_t integers[] = {0, -1, 1, 127, 128, -128, -129, INT32_MAX, INT32_MIN};
  const uint32_t gauges[] = {0, 128, 0x80000000u, 0xFFFFFFFFu};
  const uint64_t counters[] = {0, 0xFFFFFFFFFFull, UINT64_MAX};
  // 300 octets are more than the short form's 127, so this string needs a long-form length.
  const std::vector<uint8_t> big(300, 0x5A);
  // The longest identifier allowed, 128 sub-identifiers, with the largest number in all but the
  // first two. Each of those takes five octets, so the content is 1 + 126 * 5 = 631 octets.
  const Oid long_oid(dotted_of_length(128, 4294967295u));

  ber::Writer writer;
  const size_t outer = writer.begin(0x30);
  for (int32_t value : integers) writer.integer(value);
  for (uint32_t value : gauges) writer.unsigned_integer(value, 0x42);
  for (uint64_t value : counters) writer.unsigned_integer(value, 0x46);
  writer.octets(big.data(), big.size());
  writer.oid(long_oid);
  writer.null();
  writer.end(outer);

  // Points into the writer's own buffer, so the writer must stay alive and unchanged while the
  // readers are in use.
  ber::Reader reader(writer.bytes());
  // An empty reader that enter replaces with one over the sequence's content.
  ber::Reader inner(nullptr, 0);
  ASSERT_TRUE(reader.enter(0x30, inner));
  // Entering a sequence moves the outer reader past the whole of it, whatever is later read from
  // the inner one.
  EXPECT_TRUE(reader.at_end());
  EXPECT_EQ(inner.depth(), 1);
  for (int32_t expected : integers) {
    // No expected value is 7, here or in the two loops below, so a read that returns true without
    // storing anything is caught.
    int32_t value = 7;
    ASSERT_TRUE(inner.integer32(value));
    EXPECT_EQ(value, expected);
  }
  for (uint32_t expected : gauges) {
    uint32_t value = 7;
    ASSERT_TRUE(inner.unsigned32(value, 0x42));
    EXPECT_EQ(value, expected);
  }
  for (uint64_t expected : counters) {
    uint64_t value = 7;
    ASSERT_TRUE(inner.unsigned64(value, 0x46));
    EXPECT_EQ(value, expected);
  }
  OctetStr octets;
  ASSERT_TRUE(inner.octets(octets));
  EXPECT_EQ(octets.bytes(), big);
  Oid oid;
  ASSERT_TRUE(inner.oid(oid));
  EXPECT_EQ(oid, long_oid);
  EXPECT_TRUE(inner.null());
  EXPECT_TRUE(inner.at_end());
  EXPECT_FALSE(inner.failed());
}

TEST(BerReader, AcceptsLongLengthFormsAndViewsInPlace) {
  // BER lets a sender use the long form even where the short form would do.
  const std::vector<uint8_t> bytes = hex("04 81 03 61 62 63 04 82 00 01 7A 04 84 00 00 00 00");
  ber::Reader reader(bytes);
  const uint8_t* data = nullptr;
  size_t length = 0;
  ASSERT_TRUE(reader.octets_view(data, length));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), "abc");
  // The view starts after the tag and the two length octets, in the original buffer. Nothing is
  // copied, so it is only good while those bytes exist.
  EXPECT_EQ(data, bytes.data() + 3);
  ASSERT_TRUE(reader.octets_view(data, length));
  EXPECT_EQ(length, 1u);
  ASSERT_TRUE(reader.octets_view(data, length));
  EXPECT_EQ(length, 0u);
  EXPECT_TRUE(reader.at_end());
}

TEST(BerReader, AnyReturnsTagAndContent) {
  const std::vector<uint8_t> bytes = hex("44 02 01 02 A2 00");
  ber::Reader reader(bytes);
  uint8_t tag = 0;
  const uint8_t* content = nullptr;
  size_t length = 0;
  ASSERT_TRUE(reader.any(tag, content, length));
  EXPECT_EQ(tag, 0x44);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(content, bytes.data() + 2);
  // Peeking shows the next tag without consuming it, so the call to any that follows still reads
  // the A2 element.
  ASSERT_TRUE(reader.peek_tag(tag));
  EXPECT_EQ(tag, 0xA2);
  ASSERT_TRUE(reader.any(tag, content, length));
  EXPECT_EQ(length, 0u);
  EXPECT_FALSE(reader.any(tag, content, length));  // nothing left
  EXPECT_TRUE(reader.failed());
}

// Lets a table row name the reader method it is meant for.
enum class Read { kInteger32, kUnsigned32, kUnsigned64, kOctets, kNull, kOid, kEnter, kAny };

// Runs one read and keeps only its verdict. The tags are fixed (41, 46 and 30 hex for the two
// unsigned reads and enter), so a row with another tag would be refused for its tag and not for
// the defect it is named after.
bool read_one(ber::Reader& reader, Read what) {
  int32_t i32 = 0;
  uint32_t u32 = 0;
  uint64_t u64 = 0;
  OctetStr octets;
  Oid oid;
  ber::Reader inner(nullptr, 0);
  uint8_t tag = 0;
  const uint8_t* content = nullptr;
  size_t length = 0;
  switch (what) {
    case Read::kInteger32:
      return reader.integer32(i32);
    case Read::kUnsigned32:
      return reader.unsigned32(u32, 0x41);
    case Read::kUnsigned64:
      return reader.unsigned64(u64, 0x46);
    case Read::kOctets:
      return reader.octets(octets);
    case Read::kNull:
      return reader.null();
    case Read::kOid:
      return reader.oid(oid);
    case Read::kEnter:
      return reader.enter(0x30, inner);
    case Read::kAny:
      return reader.any(tag, content, length);
  }
  return false;
}

// What embedded agents send: integers with redundant leading octets and
// unsigned values with the top bit set and no leading zero.
TEST(BerReader, ReadsTheLenientFormsDevicesSend) {
  // Extra sign octets don't change the value: FF 80 is still -128, and 00 FF FF FF FF is
  // 4294967295 because its first octet marks it as positive.
  const struct {
    const char* encoding;
    int64_t integer;
  } integers[] = {
      {"02 02 00 05", 5},      {"02 02 FF 80", -128}, {"02 05 00 FF FF FF FF", 4294967295},
      {"02 03 00 00 7F", 127}, {"02 81 01 05", 5},  // a length in the long form
  };
  for (const auto& c : integers) {
    const std::vector<uint8_t> bytes = hex(c.encoding);
    ber::Reader reader(bytes);
    int64_t value = 0;
    EXPECT_TRUE(reader.integer64(value)) << c.encoding;
    EXPECT_EQ(value, c.integer) << c.encoding;
  }
  // Here the top bit is part of the number and not a sign: 42 01 FF is 255, where the integer 02
  // 01 FF would be -1.
  const struct {
    const char* encoding;
    uint32_t value;
  } unsigned_values[] = {
      {"41 04 FF FF FF FF", 4294967295u},
      {"42 01 FF", 255},
      {"43 02 00 01", 1},
      {"41 05 00 FF FF FF FE", 4294967294u},
  };
  for (const auto& c : unsigned_values) {
    const std::vector<uint8_t> bytes = hex(c.encoding);
    ber::Reader reader(bytes);
    uint32_t value = 0;
    // Passes the row's own tag, its first octet, because the read refuses any tag other than the
    // one asked for.
    EXPECT_TRUE(reader.unsigned32(value, bytes[0])) << c.encoding;
    EXPECT_EQ(value, c.value) << c.encoding;
  }
  // An int32 field takes a redundant form too, but only a value that fits.
  const std::vector<uint8_t> fits = hex("02 03 00 00 2A");
  ber::Reader reader(fits);
  int32_t small = 0;
  EXPECT_TRUE(reader.integer32(small));
  EXPECT_EQ(small, 42);
}

TEST(BerReader, RejectsMalformedEncodings) {
  // The length 81 80 announces 128 content octets: 2B, which stands for the two numbers 1.3, and
  // 127 times 01. That makes 129 sub-identifiers, one too many.
  const std::string many_ids = "06 81 80 2B" + [] {
    std::string ids;
    for (int i = 0; i < 127; ++i) ids += " 01";
    return ids;
  }();
  // Several rows lie one step past a limit. The octets 90 80 80 80 00 are 2 to the power 32, one
  // more than a sub-identifier may hold. Unsigned reads are stricter about padding than signed
  // ones: 41 06 00 00 FF FF FF FF is refused for its second zero octet, although the value would
  // fit.
  const struct {
    const char* name;
    std::string encoding;
    Read what;
  } cases[] = {
      {"empty buffer", "", Read::kInteger32},
      {"tag only", "02", Read::kInteger32},
      {"content truncated", "02 02 01", Read::kInteger32},
      {"length past the end", "04 05 61 62", Read::kOctets},
      {"long length past the end", "04 82 01 00 61", Read::kOctets},
      {"long length field truncated", "04 82 01", Read::kOctets},
      {"indefinite length", "30 80 00 00", Read::kEnter},
      {"length field of 5 octets", "04 85 00 00 00 00 01 61", Read::kOctets},
      {"wrong tag", "04 01 00", Read::kInteger32},
      {"wrong tag for a sequence", "31 00", Read::kEnter},
      {"multi-octet tag", "1F 01 00", Read::kAny},
      {"empty integer", "02 00", Read::kInteger32},
      {"integer wider than 32 bits", "02 05 00 80 00 00 00", Read::kInteger32},
      {"integer wider than 32 bits, redundant octets", "02 06 00 00 80 00 00 00", Read::kInteger32},
      {"unsigned above 32 bits", "41 05 01 00 00 00 00", Read::kUnsigned32},
      {"unsigned of 6 octets", "41 06 00 00 FF FF FF FF", Read::kUnsigned32},
      {"unsigned of 5 octets, no leading zero", "41 05 FF FF FF FF FF", Read::kUnsigned32},
      {"counter64 above 64 bits", "46 09 01 00 00 00 00 00 00 00 00", Read::kUnsigned64},
      {"counter64 of 10 octets", "46 0A 00 00 FF FF FF FF FF FF FF FF", Read::kUnsigned64},
      {"null with content", "05 01 00", Read::kNull},
      {"empty oid", "06 00", Read::kOid},
      {"oid ends inside a sub-id", "06 03 2B 06 81", Read::kOid},
      {"oid sub-id with leading zero group", "06 03 2B 80 01", Read::kOid},
      {"oid sub-id above 32 bits", "06 06 2B 90 80 80 80 00", Read::kOid},
      {"oid first sub-ids above 32 bits", "06 05 90 80 80 80 50", Read::kOid},
      {"oid with 129 sub-ids", many_ids, Read::kOid},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = hex(c.encoding);
    ber::Reader reader(bytes);
    EXPECT_FALSE(read_one(reader, c.what)) << c.name;
    EXPECT_TRUE(reader.failed()) << c.name;
    // any takes whatever single-octet tag comes next, so in a row like "wrong tag", where the
    // element itself is well formed, only the remembered failure can make this read fail.
    EXPECT_FALSE(read_one(reader, Read::kAny)) << c.name << ": reads after a failure";
  }
  // One sub-identifier fewer than above is the longest allowed identifier.
  std::vector<uint8_t> longest = hex(many_ids);
  // Shortens the identifier by one octet and then repairs its length: 06 81 80 becomes 06 81 7F,
  // and dropping the 81 leaves the short form 06 7F. The length is changed before the erase, while
  // it is still at index 2.
  longest.pop_back();
  longest[2] = 0x7F;
  longest.erase(longest.begin() + 1);
  ber::Reader reader(longest);
  Oid oid;
  ASSERT_TRUE(reader.oid(oid));
  EXPECT_EQ(oid.len(), 128u);
}

// Builds sequences that hold nothing but the next sequence, one level more than allowed. With
// three levels the bytes would be 30 04 30 02 30 00.
TEST(BerReader, NestingIsBounded) {
  std::vector<uint8_t> bytes;
  const size_t levels = ber::kMaxNesting + 1;
  for (size_t i = 0; i < levels; ++i) {
    bytes.push_back(0x30);
    // Two octets for each level still to come. The value is written as a short-form length, so it
    // must stay below 128, which holds only while kMaxNesting is at most 63.
    bytes.push_back(static_cast<uint8_t>(2 * (levels - 1 - i)));
  }
  ber::Reader current(bytes);
  for (size_t level = 1; level <= ber::kMaxNesting; ++level) {
    ber::Reader inner(nullptr, 0);
    ASSERT_TRUE(current.enter(0x30, inner)) << level;
    EXPECT_EQ(inner.depth(), static_cast<int>(level));
    // The inner reader carries its depth along, which is how the limit is noticed further down.
    current = inner;
  }
  ber::Reader too_deep(nullptr, 0);
  // The innermost sequence is well formed, so it is the depth alone that gets it refused.
  EXPECT_FALSE(current.enter(0x30, too_deep));
}

}  // namespace
