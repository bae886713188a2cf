/*
 * Formats one finished target as a tab-separated text line or a JSON object, both built from its
 * joined outcome lines.
 */
#include "fleet/result_lines.h"

#include <cinttypes>
#include <cstdio>

#include "fleet/json_string.h"

namespace fleet {
namespace {

std::string Joined(const std::vector<std::string>& lines, const char* separator) {
  std::string text;
  for (size_t index = 0; index < lines.size(); ++index) {
    if (index > 0) text += separator;
    text += lines[index];
  }
  return text;
}

std::string Milliseconds(int64_t microseconds) {
  // Without this, the remainder would put a second minus sign after the point.
  if (microseconds < 0) microseconds = 0;
  char text[32];
  // 1234567 gives 1234.567 and 5 gives 0.005; the zero padding keeps the fraction's place value.
  std::snprintf(text, sizeof text, "%" PRId64 ".%03" PRId64, microseconds / 1000,
                microseconds % 1000);
  return text;
}

}  // namespace

std::string TextLine(const TargetResult& result) {
  return result.target + '\t' + Joined(result.outcome_lines, " | ");
}

std::string JsonLine(const TargetResult& result) {
  // Only the two texts need JsonString; the other values are bare numbers.
  return "{\"line\":" + std::to_string(result.line) + ",\"target\":" + JsonString(result.target) +
         ",\"exit\":" + std::to_string(result.exit_code) +
         ",\"text\":" + JsonString(Joined(result.outcome_lines, "\n")) +
         ",\"ms\":" + Milliseconds(result.microseconds) + '}';
}

}  // namespace fleet
