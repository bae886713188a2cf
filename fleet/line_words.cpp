#include "fleet/line_words.h"

#include <utility>

#include "framework/wipe_text.h"

namespace fleet {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

constexpr const char* kProgramPlace = "";

// A line may hold passwords (-aw, -pw, -c). Each word is built in one
// scratch string with room for the whole line, so that it never moves while
// it grows, and is wiped at the end; each word handed over lives in room of
// its own on the heap, never inside the string object, which the vector
// would copy as it grows.
constexpr size_t kHeapRoom = 32;

void HandOver(std::string& scratch, std::vector<std::string>& words) {
  std::string word;
  word.reserve(scratch.size() < kHeapRoom ? kHeapRoom : scratch.size());
  word.assign(scratch);
  words.push_back(std::move(word));
  WipeText(scratch);
}

}  // namespace

SplitResult SplitLineWords(std::string_view line, std::vector<std::string>& words) {
  for (std::string& old : words) WipeText(old);
  words.clear();
  std::string word;  // the scratch
  word.reserve(line.size() < kHeapRoom ? kHeapRoom : line.size());
  bool in_word = false;
  bool quoted = false;
  for (size_t index = 0; index < line.size(); ++index) {
    const char c = line[index];
    if (!quoted && IsBlank(c)) {
      if (in_word) HandOver(word, words);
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
    WipeText(word);
    for (std::string& taken : words) WipeText(taken);
    words.clear();
    return SplitResult::kUnterminatedQuote;
  }
  if (in_word) HandOver(word, words);
  WipeText(word);
  return SplitResult::kOk;
}

std::vector<const char*> OptionArguments(const std::vector<std::string>& words) {
  std::vector<const char*> arguments{kProgramPlace};
  for (size_t index = 1; index < words.size(); ++index) arguments.push_back(words[index].c_str());
  return arguments;
}

}  // namespace fleet
