#include "fleet/line_words.h"

namespace fleet {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

constexpr const char* kProgramPlace = "";

}  // namespace

SplitResult SplitLineWords(std::string_view line, std::vector<std::string>& words) {
  words.clear();
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (size_t index = 0; index < line.size(); ++index) {
    const char c = line[index];
    if (!quoted && IsBlank(c)) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted && c == '\\' && index + 1 < line.size() && line[index + 1] == '"') {
      word.push_back('"');
      ++index;
    } else {
      word.push_back(c);
    }
  }
  if (quoted) {
    words.clear();
    return SplitResult::kUnterminatedQuote;
  }
  if (in_word) words.push_back(word);
  return SplitResult::kOk;
}

std::vector<const char*> OptionArguments(const std::vector<std::string>& words) {
  std::vector<const char*> arguments{kProgramPlace};
  for (size_t index = 1; index < words.size(); ++index) arguments.push_back(words[index].c_str());
  return arguments;
}

}  // namespace fleet
