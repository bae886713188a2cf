// Wiping text that may hold a secret before its memory is given back.
#pragma once

#include <string>

#include "platform/secure_memory.h"

inline void WipeText(std::string& text) {
  platform::SecureZero(&text[0], text.size());
  text.clear();
}
