// Looking options and keywords up in the one table.
#include "settool/option_table.h"

#include <cstring>

#include "framework/lower_ascii.h"

namespace varpoke_options {

namespace {

// Lowers only the text, so a keyword must be lower case in its table: "AES128" matches "aes128",
// but no text could match a keyword written "AES128".
bool EqualsIgnoringCase(const std::string& text, const char* keyword) {
  // Equal lengths keep keyword[i] within the keyword in the loop below.
  if (text.size() != std::strlen(keyword)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (LowerAscii(text[i]) != keyword[i]) return false;
  }
  return true;
}

}  // namespace

const Option* FindOption(const std::string& name) {
  for (const Option& option : kOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// Leaves code untouched when nothing matches, so a setting keeps its earlier value.
bool FindKeyword(const KeywordList& keywords, const std::string& text, int32_t& code) {
  for (const Keyword& keyword : keywords) {
    if (EqualsIgnoringCase(text, keyword.text)) {
      code = keyword.code;
      return true;
    }
  }
  return false;
}

}  // namespace varpoke_options
