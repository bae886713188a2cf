// Reading a target file as a stream: one line at a time, never the whole file.
//
// Each call to Next yields the next line that names a target, with its line
// number (from 1) and its text without the line end. A line ends at LF; a CR
// right before the LF (or before the end of the file) belongs to the line end.
// The last line needs no LF. Skipped: blank lines (nothing but spaces and
// tabs) and comment lines (the first character that is not a blank is `#`).
// A line holding a NUL byte, or longer than kMaxLineLength octets, comes out
// with its fault set: that target's error, while the lines after it go on.
// Memory: one line of at most kMaxLineLength octets, whatever the file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace fleet {

inline constexpr size_t kMaxLineLength = 64 * 1024;

enum class LineFault { kNone, kNulByte, kTooLong };

struct TargetLine {
  uint64_t number = 0;  // line number in the file, from 1
  std::string text;     // as read; for kTooLong its first kMaxLineLength octets
  LineFault fault = LineFault::kNone;
};

class TargetFileReader {
 public:
  // Reads from `input`, which must outlive the reader. Opened in binary mode
  // where the system knows one, so that the reader sees every octet.
  explicit TargetFileReader(std::istream& input) : m_input(input) {}

  // The next target line; false at the end of the input or after a read error.
  bool Next(TargetLine& line);
  // Whether the input stopped on an error rather than at its end.
  bool ReadFailed() const { return m_read_failed; }

 private:
  // Reads one physical line into `line`; false when nothing is left.
  bool ReadPhysicalLine(TargetLine& line);

  std::istream& m_input;
  uint64_t m_line_number = 0;
  bool m_read_failed = false;
};

// The stream a `-hosts` value names: standard input for "-", otherwise the file
// opened for reading in binary mode. Null when the file cannot be opened.
std::unique_ptr<std::istream> OpenTargetStream(const std::string& name);

}  // namespace fleet
