// The value type keywords that -tp and -vb share: those of the option table.
#include "settool/option_table.h"
#include "settool/varpoke.h"

bool FindValueType(const std::string& keyword, ValueType& type) {
  int32_t code = kValueStr;
  if (!varpoke_options::FindKeyword(varpoke_options::ListOf(varpoke_options::kTypeKeywords),
                                    keyword, code)) {
    return false;
  }
  type = static_cast<ValueType>(code);
  return true;
}
