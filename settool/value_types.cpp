// The value type keywords that -tp and -vb share.
#include <cstring>

#include "settool/varpoke.h"

namespace {

struct TypeKeyword {
  const char* text;
  ValueType type;
};

constexpr TypeKeyword kTypeKeywords[] = {
    {"str", kValueStr},     {"int", kValueInt},   {"uint", kValueUint}, {"oid", kValueOid},
    {"hex", kValueHex},     {"ip", kValueIp},     {"ticks", kValueTicks},
    {"bits", kValueBits},   {"dec", kValueDec},   {"ip6", kValueIp6},
};

// ASCII capitals fold to small letters; no other byte matches a keyword.
bool EqualsIgnoringCase(const std::string& text, const char* keyword) {
  if (text.size() != std::strlen(keyword)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != keyword[i]) return false;
  }
  return true;
}

}  // namespace

bool FindValueType(const std::string& keyword, ValueType& type) {
  for (const TypeKeyword& entry : kTypeKeywords) {
    if (EqualsIgnoringCase(keyword, entry.text)) {
      type = entry.type;
      return true;
    }
  }
  return false;
}
