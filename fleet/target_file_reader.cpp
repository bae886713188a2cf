#include "fleet/target_file_reader.h"

#include <cstdio>
#include <fstream>

namespace fleet {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blank lines and comment lines name no target.
bool NamesNoTarget(const std::string& text) {
  for (char c : text) {
    if (IsBlank(c)) continue;
    return c == '#';
  }
  return true;
}

// Standard input read in large blocks through the C library's stream, which
// the rest of the program shares, rather than one call per character.
class StandardInputBuffer : public std::streambuf {
 protected:
  int_type underflow() override {
    const size_t got = std::fread(m_block, 1, sizeof m_block, stdin);
    if (got == 0) return traits_type::eof();
    setg(m_block, m_block, m_block + got);
    return traits_type::to_int_type(m_block[0]);
  }

 private:
  char m_block[64 * 1024];
};

// An input stream owning its buffer.
class StandardInputStream : public std::istream {
 public:
  StandardInputStream() : std::istream(nullptr) { rdbuf(&m_buffer); }

 private:
  StandardInputBuffer m_buffer;
};

}  // namespace

bool TargetFileReader::ReadPhysicalLine(TargetLine& line) {
  std::streambuf* input = m_input.rdbuf();
  if (input == nullptr) return false;
  line.text.clear();
  line.fault = LineFault::kNone;
  bool read_anything = false;
  size_t length = 0;  // the whole length, also beyond what is kept
  try {
    for (;;) {
      const auto next = input->sbumpc();
      if (next == std::char_traits<char>::eof()) break;
      read_anything = true;
      const char c = std::char_traits<char>::to_char_type(next);
      if (c == '\n') break;
      ++length;
      if (c == '\0' && line.fault == LineFault::kNone) line.fault = LineFault::kNulByte;
      if (line.text.size() < kMaxLineLength + 1) line.text.push_back(c);
    }
  } catch (...) {
    m_read_failed = true;
    return false;
  }
  if (!read_anything) return false;
  ++m_line_number;
  line.number = m_line_number;
  if (!line.text.empty() && line.text.back() == '\r' && length <= kMaxLineLength + 1) {
    line.text.pop_back();
    --length;
  }
  if (length > kMaxLineLength) {
    line.fault = LineFault::kTooLong;
    line.text.resize(kMaxLineLength);
  }
  return true;
}

bool TargetFileReader::Next(TargetLine& line) {
  while (ReadPhysicalLine(line)) {
    if (line.fault != LineFault::kNone || !NamesNoTarget(line.text)) return true;
  }
  if (m_input.bad()) m_read_failed = true;
  return false;
}

std::unique_ptr<std::istream> OpenTargetStream(const std::string& name) {
  if (name == "-") {
    return std::make_unique<StandardInputStream>();
  }
  auto file = std::make_unique<std::ifstream>(name, std::ios::in | std::ios::binary);
  if (!file->is_open()) return nullptr;
  return file;
}

}  // namespace fleet
