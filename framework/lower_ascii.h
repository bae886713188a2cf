// Lower-casing as parameter names are compared: ASCII capitals only; every
// other byte stays as it is, whatever the locale.
#pragma once

#include <string>

inline char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string LowerAscii(std::string text) {
  for (char& c : text) c = LowerAscii(c);
  return text;
}
