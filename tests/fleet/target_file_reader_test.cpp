/*
 * Checks that a target file is read as a stream of numbered lines, with blank lines and comments
 * passed over. Next fills one TargetLine at a time and returns false at the end; a line with a NUL
 * byte or too many characters is still returned, marked with its fault, and reading goes on after
 * it. Most tests read from strings through ReadAll, one from a generated stream of a million lines
 * and one from a real file.
 */
#include "fleet/target_file_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace fleet {
namespace {

// A copy of what the reader gave for one line, comparable as a whole so that a test can check a
// file in one expression.
struct Read {
  uint64_t number;
  std::string text;
  LineFault fault;
  bool operator==(const Read& other) const {
    return number == other.number && text == other.text && fault == other.fault;
  }
};

// Lets GoogleTest show the lines when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Read& read) {
  return out << read.number << ":'" << read.text << "':" << static_cast<int>(read.fault);
}

std::vector<Read> ReadAll(const std::string& file) {
  std::istringstream input(file);
  TargetFileReader reader(input);
  std::vector<Read> lines;
  TargetLine line;
  while (reader.Next(line)) lines.push_back({line.number, line.text, line.fault});
  // Next also returns false when reading breaks off, so this makes sure that the loop stopped at
  // the real end of the input.
  EXPECT_FALSE(reader.ReadFailed());
  return lines;
}

TEST(TargetFileReader, YieldsTargetLinesWithTheirNumbers) {
  const std::string file =
      "# routers of hall 3\n"
      "10.0.0.1\n"
      "\n"
      "   \t \n"
      "  # an indented comment\n"
      "10.0.0.2 -val:\"Rack 12\"\r\n"
      "[::1]:1161\r\n"
      "last-without-newline";
  EXPECT_EQ(ReadAll(file), (std::vector<Read>{
                               {2, "10.0.0.1", LineFault::kNone},
                               {6, "10.0.0.2 -val:\"Rack 12\"", LineFault::kNone},
                               {7, "[::1]:1161", LineFault::kNone},
                               {8, "last-without-newline", LineFault::kNone},
                           }));
}

TEST(TargetFileReader, KeepsACarriageReturnThatEndsNoLine) {
  EXPECT_EQ(ReadAll("a\rb\n\r\nc\r"), (std::vector<Read>{
                                          {1, "a\rb", LineFault::kNone},
                                          {3, "c", LineFault::kNone},
                                      }));
}

TEST(TargetFileReader, EmptyInputAndOnlyCommentsYieldNothing) {
  EXPECT_TRUE(ReadAll("").empty());
  EXPECT_TRUE(ReadAll("\n\n# x\n\r\n").empty());
}

TEST(TargetFileReader, ANulByteIsThatLinesFaultAndTheNextLinesGoOn) {
  // The length of 15 keeps the part after the NUL byte, where a plain literal would have been cut.
  const std::string file = std::string("good1\nbad\0line\n", 15) + "good2\n";
  const auto lines = ReadAll(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (Read{1, "good1", LineFault::kNone}));
  EXPECT_EQ(lines[1].number, 2u);
  EXPECT_EQ(lines[1].fault, LineFault::kNulByte);
  EXPECT_EQ(lines[2], (Read{3, "good2", LineFault::kNone}));
}

TEST(TargetFileReader, ALineOverTheLimitIsThatLinesFaultAndKeepsOnlyItsStart) {
  const std::string at_limit(kMaxLineLength, 'a');
  const std::string over_limit(kMaxLineLength + 1, 'b');
  const std::string far_over(10 * kMaxLineLength, 'c');
  const auto lines = ReadAll(at_limit + "\r\n" + over_limit + "\n" + far_over + "\r\n" + "next");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (Read{1, at_limit, LineFault::kNone}));
  EXPECT_EQ(lines[1].fault, LineFault::kTooLong);
  EXPECT_EQ(lines[1].text, std::string(kMaxLineLength, 'b'));
  EXPECT_EQ(lines[2].fault, LineFault::kTooLong);
  EXPECT_EQ(lines[2].text.size(), kMaxLineLength);
  EXPECT_EQ(lines[3], (Read{4, "next", LineFault::kNone}));
}

// A stream that makes up a million lines as it is read: the reader must get
// through it line by line, never holding more than one line.
class GeneratedLines : public std::streambuf {
 public:
  explicit GeneratedLines(uint64_t count) : m_count(count) {}

 protected:
  // The stream calls this when its buffer is used up, and each call makes one more line in the
  // same buffer. The whole input therefore never exists in memory.
  int_type underflow() override {
    if (m_made == m_count) return traits_type::eof();
    const int length = std::snprintf(m_line, sizeof m_line, "127.0.0.%u -c:c%llu\n",
                                     static_cast<unsigned>(m_made % 250 + 2),
                                     static_cast<unsigned long long>(m_made));
    ++m_made;
    // Publishes just the characters written; the terminating NUL of snprintf stays outside the
    // readable range.
    setg(m_line, m_line, m_line + length);
    return traits_type::to_int_type(m_line[0]);
  }

 private:
  uint64_t m_count;
  uint64_t m_made = 0;
  // Large enough for the test's longest line, which has 23 characters with its newline.
  char m_line[64];
};

TEST(TargetFileReader, StreamsAMillionLines) {
  GeneratedLines source(1000000);
  std::istream input(&source);
  TargetFileReader reader(input);
  TargetLine line;
  uint64_t count = 0;
  std::string last;
  while (reader.Next(line)) {
    ++count;
    // Stops at the first wrong number, as there is no use in reading on through the rest.
    if (line.number != count) break;
    // Keeps the text without copying it; Next fills line.text anew.
    last.swap(line.text);
  }
  EXPECT_EQ(count, 1000000u);
  // The last index is 999999, and 999999 % 250 + 2 = 251.
  EXPECT_EQ(last, "127.0.0.251 -c:c999999");
}

TEST(TargetFileReader, OpensAFileInBinaryModeAndRefusesAMissingOne) {
  EXPECT_EQ(OpenTargetStream("/nonexistent/varpoke-targets"), nullptr);
  const std::string path = ::testing::TempDir() + "varpoke_targets_test.txt";
  {
    // Binary mode, so that the line endings reach the file exactly as written on every platform.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("r1\r\n\r\nr2", file);
    std::fclose(file);
  }
  auto input = OpenTargetStream(path);
  ASSERT_NE(input, nullptr);
  // The reader works on the stream that input owns, so input has to outlive it.
  TargetFileReader reader(*input);
  TargetLine line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line.text, "r1");
  ASSERT_TRUE(reader.Next(line));
  // The blank second line is counted, so r2 has number 3.
  EXPECT_EQ(line.number, 3u);
  EXPECT_EQ(line.text, "r2");
  EXPECT_FALSE(reader.Next(line));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace fleet
