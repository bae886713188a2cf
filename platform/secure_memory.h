// Wiping secrets from memory.
#pragma once

#include <cstddef>

namespace platform {

// Overwrites memory with zeros in a way the compiler may not drop. Accepts a
// null pointer with a zero length (an empty vector's data()).
void SecureZero(void* data, size_t length);

}  // namespace platform
